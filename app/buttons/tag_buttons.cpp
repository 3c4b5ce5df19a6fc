// The buttons of the tag page with their tag numbers, grouped as on screen. Captions keep their
// trailing blanks: they pad the caption beside the button's picture.
#include "app/buttons/tag_buttons.h"

#include <algorithm>

namespace kazelo {
namespace {

// clang-format off
// name, class, caption, hint, tag number, click handler
constexpr TagButton kTagButtons[] = {
    // Page "リスト..." (Mtab3Sub1)
    {"BitBtn167", ButtonClass::BitBtn, "HTML新規作成", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY BGCOLOR=\"\" TEXT=\"\" LINK=\"\" >", 1, TagHandler::OnClickTag_html},
    {"BitBtn169", ButtonClass::BitBtn, "コメント挿入                 ", "<!-- コメント -->", 2, TagHandler::OnClickTag},  // + 17 blanks
    {"BitBtn189", ButtonClass::BitBtn, "左空きリスト                 ", "<DL><DT><DD>1行目<DD>2行目</DT></DL>", 3, TagHandler::OnClickTag},  // + 17 blanks
    {"BitBtn191", ButtonClass::BitBtn, "黒丸リスト                   ", "<UL><LI>1行目<LI>2行目</UL>", 4, TagHandler::OnClickTag},  // + 19 blanks
    {"BitBtn193", ButtonClass::BitBtn, "番号リスト                   ", "<OL><LI>1行目<LI>2行目</OL>", 5, TagHandler::OnClickTag},  // + 19 blanks
    {"BitBtn195", ButtonClass::BitBtn, "英字（A大文字）リスト    ", "<OL TYPE=\"A\"><LI>1行目<LI>2行目</OL>", 6, TagHandler::OnClickTag},  // + 4 blanks
    {"BitBtn194", ButtonClass::BitBtn, "英字（a小文字）リスト    ", "<OL TYPE=\"a\"><LI>1行目<LI>2行目</OL>", 7, TagHandler::OnClickTag},  // + 4 blanks
    {"BitBtn168", ButtonClass::BitBtn, "文字 左スクロール        ", "<MARQUEE></MARQUEE>", 8, TagHandler::OnClickTag},  // + 8 blanks
    {"BitBtn190", ButtonClass::BitBtn, "文字 右スクロール        ", "<MARQUEE DIRECTION=\"RIGHT\"></MARQUEE>", 9, TagHandler::OnClickTag},  // + 8 blanks
    {"BitBtn192", ButtonClass::BitBtn, "文字点滅                    ", "<BLINK></BLINK>", 10, TagHandler::OnClickTag},  // + 20 blanks
    // Page "右寄せ..." (Mtab3Sub2)
    {"BitBtn197", ButtonClass::BitBtn, "右寄せ（文字・画像）     ", "<DIV ALIGN=\"RIGHT\"></DIV>", 21, TagHandler::OnClickTag},  // + 5 blanks
    {"BitBtn198", ButtonClass::BitBtn, "中央寄せ（文字・画像）  ", "<DIV ALIGN=\"CENTER\"></DIV>", 22, TagHandler::OnClickTag},  // + 2 blanks
    {"BitBtn200", ButtonClass::BitBtn, "両端揃え（左右空き）    ", "<BLOCKQUOTE></BLOCKQUOTE>", 23, TagHandler::OnClickTag},  // + 4 blanks
    {"BitBtn201", ButtonClass::BitBtn, "画像左・文章右回込み  ", "<IMG SRC=\"\" ALIGN=\"LEFT\"><BR CLEAR=\"LEFT\">", 24, TagHandler::OnClickTag},  // + 2 blanks
    {"BitBtn202", ButtonClass::BitBtn, "画像右・文章左回込み  ", "<IMG SRC=\"\" ALIGN=\"RIGHT\"><BR CLEAR=\"RIGHT\">", 25, TagHandler::OnClickTag},  // + 2 blanks
    {"BitBtn206", ButtonClass::BitBtn, "文章 左右回込み解除   ", "<BR CLEAR=\"ALL\">", 26, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn203", ButtonClass::BitBtn, "画像左・文字右上         ", "<IMG SRC=\"\" ALIGN=\"TOP\"><BR>", 27, TagHandler::OnClickTag},  // + 9 blanks
    {"BitBtn204", ButtonClass::BitBtn, "画像左・文字右中央      ", "<IMG SRC=\"\" ALIGN=\"MIDDLE\"><BR>", 28, TagHandler::OnClickTag},  // + 6 blanks
    {"BitBtn205", ButtonClass::BitBtn, "画像左・文字右下         ", "<IMG SRC=\"\" ALIGN=\"BOTTOM\"><BR>", 29, TagHandler::OnClickTag},  // + 9 blanks
    {"Button7", ButtonClass::Button, "あ", "<FONT SIZE=\"1\"></FONT>", 30, TagHandler::OnClickTag},
    {"Button6", ButtonClass::Button, "あ", "<FONT SIZE=\"2\"></FONT>", 31, TagHandler::OnClickTag},
    {"BitBtn226", ButtonClass::BitBtn, "あ", "<FONT SIZE=\"3\"></FONT>", 32, TagHandler::OnClickTag},
    {"Button4", ButtonClass::Button, "あ", "<FONT SIZE=\"4\"></FONT>", 33, TagHandler::OnClickTag},
    {"Button3", ButtonClass::Button, "あ", "<FONT SIZE=\"5\"></FONT>", 34, TagHandler::OnClickTag},
    {"Button2", ButtonClass::Button, "あ", "<FONT SIZE=\"6\"></FONT>", 35, TagHandler::OnClickTag},
    {"Button1", ButtonClass::Button, "あ", "<FONT SIZE=\"7\"></FONT>", 36, TagHandler::OnClickTag},
    {"BitBtn216", ButtonClass::BitBtn, "太文字  ", "<B></B>", 37, TagHandler::OnClickTag},  // + 2 blanks
    // Page "リンク..." (Mtab3Sub3)
    {"BitBtn196", ButtonClass::BitBtn, "リンク・URL,画像へ        ", "<A HREF=\"\"></A>", 41, TagHandler::OnClickTag},  // + 8 blanks
    {"BitBtn207", ButtonClass::BitBtn, "リンク・メールへ            ", "<A HREF=\"MAILTO:\"></A>", 42, TagHandler::OnClickTag},  // + 12 blanks
    {"BitBtn208", ButtonClass::BitBtn, "リンク・電話番号へ        ", "<A HREF=\"TEL:\"></A>", 43, TagHandler::OnClickTag},  // + 8 blanks
    {"BitBtn209", ButtonClass::BitBtn, "リンク・マーカーへ         ", "<A HREF=\"#\"></A>", 44, TagHandler::OnClickTag},  // + 9 blanks
    {"BitBtn210", ButtonClass::BitBtn, "マーカー挿入               ", "<A NAME=\"\"></A>", 45, TagHandler::OnClickTag},  // + 15 blanks
    {"BitBtn211", ButtonClass::BitBtn, "水平線 太5ﾋﾟｸｾﾙ          ", "<HR SIZE=\"5\">", 46, TagHandler::OnClickTag},  // + 10 blanks
    {"BitBtn215", ButtonClass::BitBtn, "水平線 幅80％             ", "<HR WIDTH=\"80%\">", 47, TagHandler::OnClickTag},  // + 13 blanks
    {"BitBtn212", ButtonClass::BitBtn, "水平線 太5ﾋﾟｸｾﾙ幅80% ", "<HR SIZE=\"5\" WIDTH=\"80%\">", 48, TagHandler::OnClickTag},  // + 1 blank
    {"BitBtn199", ButtonClass::BitBtn, "1.", "<A HREF=\"\" ACCESSKEY=\"1\">1.</A>", 49, TagHandler::OnClickTag},
    {"BitBtn213", ButtonClass::BitBtn, "2.", "<A HREF=\"\" ACCESSKEY=\"2\">2.</A>", 50, TagHandler::OnClickTag},
    {"BitBtn214", ButtonClass::BitBtn, "3.", "<A HREF=\"\" ACCESSKEY=\"3\">3.</A>", 51, TagHandler::OnClickTag},
    {"BitBtn220", ButtonClass::BitBtn, "4.", "<A HREF=\"\" ACCESSKEY=\"4\">4.</A>", 52, TagHandler::OnClickTag},
    {"BitBtn221", ButtonClass::BitBtn, "5.", "<A HREF=\"\" ACCESSKEY=\"5\">5.</A>", 53, TagHandler::OnClickTag},
    {"BitBtn222", ButtonClass::BitBtn, "6.", "<A HREF=\"\" ACCESSKEY=\"6\">6.</A>", 54, TagHandler::OnClickTag},
    {"BitBtn217", ButtonClass::BitBtn, "7.", "<A HREF=\"\" ACCESSKEY=\"7\">7.</A>", 55, TagHandler::OnClickTag},
    {"BitBtn218", ButtonClass::BitBtn, "8.", "<A HREF=\"\" ACCESSKEY=\"8\">8.</A>", 56, TagHandler::OnClickTag},
    {"BitBtn219", ButtonClass::BitBtn, "9.", "<A HREF=\"\" ACCESSKEY=\"9\">9.</A>", 57, TagHandler::OnClickTag},
    {"BitBtn223", ButtonClass::BitBtn, "*.", "<A HREF=\"\" ACCESSKEY=\"*\">*.</A>", 58, TagHandler::OnClickTag},
    {"BitBtn224", ButtonClass::BitBtn, "0.", "<A HREF=\"\" ACCESSKEY=\"0\">0.</A>", 59, TagHandler::OnClickTag},
    {"BitBtn225", ButtonClass::BitBtn, "#.", "<A HREF=\"\" ACCESSKEY=\"#\">#.</A>", 60, TagHandler::OnClickTag},
    // Row Panel29
    {"BitBtn186", ButtonClass::BitBtn, "改行", "<BR>", 81, TagHandler::OnClickTag},
    {"BitBtn187", ButtonClass::BitBtn, "水平線", "<HR>", 82, TagHandler::OnClickTag},
    {"BitBtn188", ButtonClass::BitBtn, "画像", "<IMG SRC=\"\">", 83, TagHandler::OnClickTag},
    // Colour grid Panel27
    {"BitBtn170", ButtonClass::BitBtn, "■黒   ", "<FONT COLOR=\"BLACK\">", 84, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn171", ButtonClass::BitBtn, "■栗色", "<FONT COLOR=\"MAROON\">", 85, TagHandler::OnClickTag},
    {"BitBtn172", ButtonClass::BitBtn, "■緑   ", "<FONT COLOR=\"GREEN\">", 86, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn173", ButtonClass::BitBtn, "■ｵﾘｰﾌﾞ", "<FONT COLOR=\"OLIVE\">", 87, TagHandler::OnClickTag},
    {"BitBtn174", ButtonClass::BitBtn, "■濃紺", "<FONT COLOR=\"NAVY\">", 88, TagHandler::OnClickTag},
    {"BitBtn175", ButtonClass::BitBtn, "■紫   ", "<FONT COLOR=\"PURPLE\">", 89, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn176", ButtonClass::BitBtn, "■緑青", "<FONT COLOR=\"TEAL\">", 90, TagHandler::OnClickTag},
    {"BitBtn177", ButtonClass::BitBtn, "■灰色", "<FONT COLOR=\"GRAY\">", 91, TagHandler::OnClickTag},
    {"BitBtn178", ButtonClass::BitBtn, "□銀   ", "<FONT COLOR=\"SILVER\">", 92, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn179", ButtonClass::BitBtn, "■赤   ", "<FONT COLOR=\"RED\">", 93, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn180", ButtonClass::BitBtn, "■黄緑", "<FONT COLOR=\"LIME\">", 94, TagHandler::OnClickTag},
    {"BitBtn181", ButtonClass::BitBtn, "■黄   ", "<FONT COLOR=\"YELLOW\">", 95, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn182", ButtonClass::BitBtn, "■青   ", "<FONT COLOR=\"BLUE\">", 96, TagHandler::OnClickTag},  // + 3 blanks
    {"BitBtn183", ButtonClass::BitBtn, "■明紫", "<FONT COLOR=\"FUCHSIA\">", 97, TagHandler::OnClickTag},
    {"BitBtn184", ButtonClass::BitBtn, "■水色", "<FONT COLOR=\"AQUA\">", 98, TagHandler::OnClickTag},
    {"BitBtn185", ButtonClass::BitBtn, "■白   ", "<FONT COLOR=\"WHITE\">", 99, TagHandler::OnClickTag},  // + 3 blanks
};
// clang-format on

}  // namespace

// Read-only view of the table above. The array has static storage and its strings are literals, so
// the span and the string_views in its rows stay valid as long as the program runs, and a caller
// may keep them without copying. Rows come in screen order, which is not the order of the control
// names: BitBtn195 stands before BitBtn194. Tag numbers do rise from row to row, but with gaps
// (1-10, 21-37, 41-60, 81-99), so a tag number is not a row index: tag 10 is in row 9, tag 21 in
// row 10, tag 41 in row 27 and tag 81 in row 47, counting from 0.
std::span<const TagButton> TagButtons() {
    // The span takes its length from the array type, so a row added to the table is counted
    // without another edit here. Nothing is copied, and the const element type keeps callers from
    // changing a row. The table itself has internal linkage, so other source files reach it
    // through this function and FindTagButton.
    return kTagButtons;
}

// Looks a row up by control name. The name is the key because captions repeat: seven font-size
// buttons all show the same one-character caption. The match is exact, including case and length:
// "BitBtn169" gives the second row with tag 2, while "bitbtn169", "BitBtn16" and an empty name
// give nullptr. "Button5" is unknown too, since the size 3 button between Button6 and Button4 is
// called BitBtn226. The pointer leads into the static table, so it stays valid, must not be
// deleted, and is the same for each lookup of one name.
const TagButton* FindTagButton(std::string_view name) {
    // A linear scan from the first row, at most 66 comparisons, so the table can keep its screen
    // order instead of being sorted by name. The first match ends the search. Names must therefore
    // stay unique: a second row with the same name could never be found here, though it would
    // still appear in the span from TagButtons. The string_view comparison looks at the
    // characters, so name may point into any buffer that lives until the call returns; the result
    // does not refer to it.
    const auto it = std::find_if(std::begin(kTagButtons), std::end(kTagButtons),
                                 [&](const TagButton& b) { return b.name == name; });
    // The end iterator points one past the last row and must not be dereferenced, so it is turned
    // into nullptr first. Callers have to test for that before they read a caption, hint or
    // handler. For a hit, &*it yields the address of the table row itself, not of a copy.
    return it == std::end(kTagButtons) ? nullptr : &*it;
}

}  // namespace kazelo
