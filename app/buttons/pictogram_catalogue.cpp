// The pictogram buttons of the two pictogram pages, one line per button, in on-screen order
// (page, then Top, then Left). Code = Tag + 63000; the places do not follow code order.
#include "app/buttons/pictogram_catalogue.h"

#include <algorithm>
#include <array>

namespace kazelo {
namespace {

// The panel name is the key that the buttons' `group` field repeats, so a renamed panel has to
// change in both tables; the compiler notices no mismatch. Top is that of the group's first row of
// buttons. A label fills 40 x 20 at Left 0, which is why first rows start at Left 40; Panel18 at
// Top 240 ends at 260, so its further rows can start at Left 20. A group that gains a row moves
// the Tops below it on its page: Panel4 has rows at 0 and 20, hence 40 for Panel3.
constexpr PictogramGroup kGroups[] = {
    // Page "そのⅠ"
    {"Panel4", "天気", 0, 0},
    {"Panel3", "星座", 0, 40},
    {"Panel5", "ｽﾎﾟｰﾂ", 0, 80},
    {"Panel6", "乗物", 0, 120},
    {"Panel7", "建物", 0, 160},
    {"Panel8", "マーク", 0, 200},
    // Page "そのⅡ"
    {"Panel9", "ﾄﾗﾝﾌﾟ", 1, 0},
    {"Panel10", "体", 1, 20},
    {"Panel11", "矢印", 1, 40},
    {"Panel12", "月", 1, 60},
    {"Panel13", "動物", 1, 80},
    {"Panel14", "ﾘﾝｸ先", 1, 100},
    {"Panel15", "ＷＥＢ", 1, 120},
    {"Panel16", "数字", 1, 180},
    {"Panel17", "ハート", 1, 220},
    {"Panel18", "感情", 1, 240},
};

// clang-format off
// button, tag, hint, page, left, top, picture size, group label
constexpr PictogramEntry kPictograms[] = {
    // ---- Page "そのⅠ" (MTab1Sub1) ----
    // Group "天気" (Panel4, Top 0)
    {"BitBtn1", 647, "晴れ", 0, 40, 0, 12, "Panel4"},
    {"BitBtn2", 648, "曇り", 0, 60, 0, 12, "Panel4"},
    {"BitBtn3", 649, "雨", 0, 80, 0, 12, "Panel4"},
    {"BitBtn4", 650, "雪", 0, 100, 0, 12, "Panel4"},
    {"BitBtn5", 651, "雷", 0, 120, 0, 12, "Panel4"},
    {"BitBtn6", 652, "台風", 0, 140, 0, 12, "Panel4"},
    {"BitBtn7", 653, "霧", 0, 40, 20, 14, "Panel4"},
    {"BitBtn8", 654, "小雨", 0, 60, 20, 12, "Panel4"},
    // Group "星座" (Panel3, Top 40)
    {"BitBtn9", 655, "おひつじ座", 0, 40, 40, 12, "Panel3"},
    {"BitBtn10", 656, "おうし座", 0, 60, 40, 12, "Panel3"},
    {"BitBtn11", 657, "ふたご座", 0, 80, 40, 12, "Panel3"},
    {"BitBtn12", 658, "かに座", 0, 100, 40, 12, "Panel3"},
    {"BitBtn13", 659, "しし座", 0, 120, 40, 12, "Panel3"},
    {"BitBtn14", 660, "おとめ座", 0, 140, 40, 12, "Panel3"},
    {"BitBtn15", 661, "てんびん座", 0, 40, 60, 12, "Panel3"},
    {"BitBtn16", 662, "さそり座", 0, 60, 60, 12, "Panel3"},
    {"BitBtn17", 663, "いて座", 0, 80, 60, 12, "Panel3"},
    {"BitBtn18", 664, "やぎ座", 0, 100, 60, 12, "Panel3"},
    {"BitBtn19", 665, "みずがめ座", 0, 120, 60, 12, "Panel3"},
    {"BitBtn20", 666, "うお座", 0, 140, 60, 12, "Panel3"},
    // Group "ｽﾎﾟｰﾂ" (Panel5, Top 80)
    {"BitBtn21", 667, "スポーツ", 0, 40, 80, 12, "Panel5"},
    {"BitBtn22", 668, "野球", 0, 60, 80, 12, "Panel5"},
    {"BitBtn23", 669, "ゴルフ", 0, 80, 80, 12, "Panel5"},
    {"BitBtn24", 670, "テニス", 0, 100, 80, 14, "Panel5"},
    {"BitBtn25", 671, "サッカー", 0, 120, 80, 12, "Panel5"},
    {"BitBtn26", 672, "スキー", 0, 140, 80, 12, "Panel5"},
    {"BitBtn27", 673, "バスケットボール", 0, 40, 100, 12, "Panel5"},
    {"BitBtn28", 674, "モータースポーツ", 0, 60, 100, 14, "Panel5"},
    // Group "乗物" (Panel6, Top 120)
    {"BitBtn30", 676, "電車", 0, 40, 120, 12, "Panel6"},
    {"BitBtn31", 677, "地下鉄", 0, 60, 120, 14, "Panel6"},
    {"BitBtn32", 678, "新幹線", 0, 80, 120, 12, "Panel6"},
    {"BitBtn33", 679, "セダン車", 0, 100, 120, 12, "Panel6"},
    {"BitBtn34", 680, "ＲＶ車", 0, 120, 120, 12, "Panel6"},
    {"BitBtn35", 681, "バス", 0, 140, 120, 12, "Panel6"},
    {"BitBtn36", 682, "船", 0, 40, 140, 14, "Panel6"},
    {"BitBtn37", 683, "飛行機", 0, 60, 140, 12, "Panel6"},
    {"BitBtn102", 815, "ヨット（リゾート）", 0, 80, 140, 12, "Panel6"},
    // Group "建物" (Panel7, Top 160)
    {"BitBtn38", 684, "家", 0, 40, 160, 12, "Panel7"},
    {"BitBtn39", 685, "ビル", 0, 60, 160, 12, "Panel7"},
    {"BitBtn40", 686, "郵便局", 0, 80, 160, 12, "Panel7"},
    {"BitBtn41", 687, "病院", 0, 100, 160, 12, "Panel7"},
    {"BitBtn42", 688, "銀行", 0, 120, 160, 14, "Panel7"},
    {"BitBtn43", 689, "ＡＴＭ", 0, 140, 160, 14, "Panel7"},
    {"BitBtn44", 690, "ホテル", 0, 40, 180, 12, "Panel7"},
    {"BitBtn45", 691, "コンビニ", 0, 60, 180, 14, "Panel7"},
    {"BitBtn46", 692, "ガソリンスタンド", 0, 80, 180, 14, "Panel7"},
    {"BitBtn47", 693, "駐車場", 0, 100, 180, 12, "Panel7"},
    {"BitBtn48", 694, "信号", 0, 120, 180, 14, "Panel7"},
    // Group "マーク" (Panel8, Top 200)
    {"BitBtn49", 695, "トイレ", 0, 40, 200, 14, "Panel8"},
    {"BitBtn50", 696, "レストラン", 0, 60, 200, 12, "Panel8"},
    {"BitBtn51", 697, "喫茶店", 0, 80, 200, 12, "Panel8"},
    {"BitBtn52", 698, "バー", 0, 100, 200, 12, "Panel8"},
    {"BitBtn53", 699, "ビール", 0, 120, 200, 12, "Panel8"},
    {"BitBtn54", 700, "ファーストフード", 0, 140, 200, 12, "Panel8"},
    {"BitBtn55", 701, "ブティック", 0, 40, 220, 12, "Panel8"},
    {"BitBtn56", 702, "美容院", 0, 60, 220, 12, "Panel8"},
    {"BitBtn57", 703, "カラオケ", 0, 80, 220, 12, "Panel8"},
    {"BitBtn58", 704, "映画", 0, 100, 220, 12, "Panel8"},
    {"BitBtn60", 706, "遊園地", 0, 120, 220, 12, "Panel8"},
    {"BitBtn61", 707, "音楽", 0, 140, 220, 12, "Panel8"},
    {"BitBtn62", 708, "アート", 0, 40, 240, 12, "Panel8"},
    {"BitBtn63", 709, "演劇", 0, 60, 240, 12, "Panel8"},
    {"BitBtn64", 710, "イベント", 0, 80, 240, 14, "Panel8"},
    {"BitBtn65", 711, "チケット", 0, 100, 240, 12, "Panel8"},
    {"BitBtn66", 712, "喫煙", 0, 120, 240, 12, "Panel8"},
    {"BitBtn67", 713, "禁煙", 0, 140, 240, 12, "Panel8"},
    {"BitBtn68", 714, "カメラ", 0, 40, 260, 12, "Panel8"},
    {"BitBtn69", 715, "かばん", 0, 60, 260, 12, "Panel8"},
    {"BitBtn70", 716, "本", 0, 80, 260, 12, "Panel8"},
    {"BitBtn71", 717, "リボン", 0, 100, 260, 12, "Panel8"},
    {"BitBtn72", 718, "プレゼント", 0, 120, 260, 14, "Panel8"},
    {"BitBtn73", 719, "バースデー", 0, 140, 260, 12, "Panel8"},
    {"BitBtn74", 720, "電話", 0, 40, 280, 12, "Panel8"},
    {"BitBtn75", 721, "携帯電話", 0, 60, 280, 12, "Panel8"},
    {"BitBtn76", 722, "メモ", 0, 80, 280, 12, "Panel8"},
    {"BitBtn77", 723, "テレビ", 0, 100, 280, 12, "Panel8"},
    {"BitBtn78", 724, "ゲーム", 0, 120, 280, 12, "Panel8"},
    {"BitBtn79", 725, "ＣＤ", 0, 140, 280, 12, "Panel8"},
    {"BitBtn94", 740, "車椅子", 0, 40, 300, 12, "Panel8"},
    {"BitBtn92", 738, "靴", 0, 60, 300, 12, "Panel8"},
    {"BitBtn93", 739, "メガネ", 0, 80, 300, 12, "Panel8"},
    {"BitBtn103", 816, "クリスマス", 0, 100, 300, 12, "Panel8"},
    {"BitBtn29", 675, "ポケットベル", 0, 120, 300, 12, "Panel8"},
    // ---- Page "そのⅡ" (MTab1Sub2) ----
    // Group "ﾄﾗﾝﾌﾟ" (Panel9, Top 0)
    {"BitBtn80", 726, "ハート", 1, 40, 0, 12, "Panel9"},
    {"BitBtn81", 727, "スペード", 1, 60, 0, 12, "Panel9"},
    {"BitBtn82", 728, "ダイヤ", 1, 80, 0, 12, "Panel9"},
    {"BitBtn83", 729, "クラブ", 1, 100, 0, 12, "Panel9"},
    // Group "体" (Panel10, Top 20)
    {"BitBtn84", 730, "目", 1, 40, 20, 12, "Panel10"},
    {"BitBtn85", 731, "耳", 1, 60, 20, 12, "Panel10"},
    {"BitBtn91", 737, "足", 1, 80, 20, 12, "Panel10"},
    {"BitBtn86", 732, "グー", 1, 100, 20, 12, "Panel10"},
    {"BitBtn87", 733, "チョキ", 1, 120, 20, 12, "Panel10"},
    {"BitBtn88", 734, "パー", 1, 140, 20, 12, "Panel10"},
    // Group "矢印" (Panel11, Top 40)
    {"BitBtn59", 705, "右上矢印", 1, 40, 40, 12, "Panel11"},
    {"BitBtn89", 735, "右下矢印", 1, 60, 40, 12, "Panel11"},
    {"BitBtn90", 736, "左上矢印", 1, 80, 40, 12, "Panel11"},
    {"BitBtn104", 817, "左下矢印", 1, 100, 40, 12, "Panel11"},
    // Group "月" (Panel12, Top 60)
    {"BitBtn95", 808, "新月", 1, 40, 60, 12, "Panel12"},
    {"BitBtn96", 809, "欠けた月", 1, 60, 60, 12, "Panel12"},
    {"BitBtn97", 810, "半月", 1, 80, 60, 12, "Panel12"},
    {"BitBtn98", 811, "三日月", 1, 100, 60, 12, "Panel12"},
    {"BitBtn99", 812, "満月", 1, 120, 60, 12, "Panel12"},
    // Group "動物" (Panel13, Top 80)
    {"BitBtn100", 813, "犬", 1, 40, 80, 12, "Panel13"},
    {"BitBtn101", 814, "猫", 1, 60, 80, 12, "Panel13"},
    // Group "ﾘﾝｸ先" (Panel14, Top 100)
    {"BitBtn105", 858, "電話へ", 1, 40, 100, 12, "Panel14"},
    {"BitBtn106", 859, "メールへ", 1, 60, 100, 12, "Panel14"},
    {"BitBtn107", 860, "ファックスへ", 1, 80, 100, 12, "Panel14"},
    // Group "ＷＥＢ" (Panel15, Top 120)
    {"BitBtn108", 861, "ｉモード", 1, 40, 120, 12, "Panel15"},
    {"BitBtn109", 862, "ｉモードⅡ", 1, 60, 120, 12, "Panel15"},
    {"BitBtn110", 863, "メール", 1, 80, 120, 12, "Panel15"},
    {"BitBtn111", 864, "ドコモ提供", 1, 100, 120, 12, "Panel15"},
    {"BitBtn112", 865, "ドコモポイント", 1, 120, 120, 12, "Panel15"},
    {"BitBtn113", 866, "有料", 1, 140, 120, 12, "Panel15"},
    {"BitBtn114", 867, "無料", 1, 40, 140, 14, "Panel15"},
    {"BitBtn115", 868, "ＩＤ", 1, 60, 140, 14, "Panel15"},
    {"BitBtn116", 869, "パスワード", 1, 80, 140, 12, "Panel15"},
    {"BitBtn117", 870, "次項有り", 1, 100, 140, 14, "Panel15"},
    {"BitBtn166", 920, "決定", 1, 120, 140, 14, "Panel15"},
    {"BitBtn119", 872, "クリア", 1, 140, 140, 14, "Panel15"},
    {"BitBtn120", 873, "サーチ（調査・検索）", 1, 40, 160, 12, "Panel15"},
    {"BitBtn118", 874, "ＮＥＷ", 1, 60, 160, 14, "Panel15"},
    {"BitBtn121", 875, "位置情報", 1, 80, 160, 12, "Panel15"},
    {"BitBtn122", 876, "フリーダイヤル", 1, 100, 160, 14, "Panel15"},
    {"BitBtn123", 877, "シャープ", 1, 120, 160, 14, "Panel15"},
    {"BitBtn124", 878, "モバＱ", 1, 140, 160, 12, "Panel15"},
    // Group "数字" (Panel16, Top 180)
    {"BitBtn125", 879, "１", 1, 40, 180, 12, "Panel16"},
    {"BitBtn126", 880, "２", 1, 60, 180, 12, "Panel16"},
    {"BitBtn127", 881, "３", 1, 80, 180, 12, "Panel16"},
    {"BitBtn128", 882, "４", 1, 100, 180, 12, "Panel16"},
    {"BitBtn129", 883, "５", 1, 120, 180, 12, "Panel16"},
    {"BitBtn130", 884, "６", 1, 140, 180, 12, "Panel16"},
    {"BitBtn131", 885, "７", 1, 40, 200, 12, "Panel16"},
    {"BitBtn132", 886, "８", 1, 60, 200, 12, "Panel16"},
    {"BitBtn133", 887, "９", 1, 80, 200, 12, "Panel16"},
    {"BitBtn134", 888, "０", 1, 100, 200, 12, "Panel16"},
    // Group "ハート" (Panel17, Top 220)
    {"BitBtn135", 889, "ハート", 1, 40, 220, 12, "Panel17"},
    {"BitBtn136", 890, "ときめきハート", 1, 60, 220, 12, "Panel17"},
    {"BitBtn137", 891, "失恋", 1, 80, 220, 12, "Panel17"},
    {"BitBtn138", 892, "ハートたち", 1, 100, 220, 12, "Panel17"},
    // Group "感情" (Panel18, Top 240)
    {"BitBtn139", 893, "わーい（嬉しい）", 1, 40, 240, 12, "Panel18"},
    {"BitBtn140", 894, "ちっ（怒った）", 1, 60, 240, 12, "Panel18"},
    {"BitBtn141", 895, "がく～（落胆）", 1, 80, 240, 12, "Panel18"},
    {"BitBtn142", 896, "もうやだ～（悲しい）", 1, 100, 240, 12, "Panel18"},
    {"BitBtn143", 897, "ふらふら", 1, 120, 240, 12, "Panel18"},
    {"BitBtn153", 907, "爆弾", 1, 140, 240, 12, "Panel18"},
    {"BitBtn144", 898, "グッド（上向き）", 1, 20, 260, 14, "Panel18"},
    {"BitBtn155", 909, "バッド（下向き）", 1, 40, 260, 12, "Panel18"},
    {"BitBtn157", 911, "ビックリ（注意）", 1, 60, 260, 12, "Panel18"},
    {"BitBtn158", 912, "ビックリ・そうかな？", 1, 80, 260, 14, "Panel18"},
    {"BitBtn159", 913, "ビックリ×２", 1, 100, 260, 12, "Panel18"},
    {"BitBtn145", 899, "ルンルン（音楽）", 1, 120, 260, 12, "Panel18"},
    {"BitBtn146", 900, "温泉（いい気分）", 1, 140, 260, 12, "Panel18"},
    {"BitBtn147", 901, "かわいい", 1, 20, 280, 12, "Panel18"},
    {"BitBtn148", 902, "キスマーク", 1, 40, 280, 12, "Panel18"},
    {"BitBtn149", 903, "ピカピカ（新しい）", 1, 60, 280, 12, "Panel18"},
    {"BitBtn150", 904, "ひらめき（発見）", 1, 80, 280, 12, "Panel18"},
    {"BitBtn151", 905, "ムカッ（怒り）", 1, 100, 280, 12, "Panel18"},
    {"BitBtn152", 906, "パンチ", 1, 120, 280, 12, "Panel18"},
    {"BitBtn154", 908, "ムード", 1, 140, 280, 14, "Panel18"},
    {"BitBtn156", 910, "グ～（眠い）", 1, 20, 300, 12, "Panel18"},
    {"BitBtn160", 914, "どんっ（衝撃）", 1, 40, 300, 12, "Panel18"},
    {"BitBtn161", 915, "あせあせ", 1, 60, 300, 12, "Panel18"},
    {"BitBtn162", 916, "汗たらーっ", 1, 80, 300, 12, "Panel18"},
    {"BitBtn163", 917, "ダッシュ", 1, 100, 300, 12, "Panel18"},
    {"BitBtn164", 918, "長音記号１（ー）", 1, 120, 300, 12, "Panel18"},
    {"BitBtn165", 919, "長音記号２（ー）", 1, 140, 300, 12, "Panel18"},
};
// clang-format on

}  // namespace

// Hands out a view of the table itself, not a copy. The table has static storage and its texts are
// literals, so the span, its elements and pointers to them stay valid for the whole run and may be
// kept; the elements are const. Both pages come in one run: indexes 0 to 82 are page 0, and
// BitBtn80 at index 83 opens page 1. A caller that fills a single page has to test `page`, since
// Left and Top start again there.
std::span<const PictogramEntry> PictogramCatalogue() {
    // The span takes its length from the array, so a new row needs no count changed here. An index
    // is not the button's number less one: BitBtn30 stands at index 28, because BitBtn29 closes
    // page 0 at index 82. Nor do the tags rise along the span, as BitBtn102 (tag 815) stands
    // between tags 683 and 684, so a binary search by tag or code would miss entries.
    return kPictograms;
}

// The groups come in the same order in which the catalogue runs through them, and each group's
// buttons stand together there. Both spans can therefore be walked side by side, a change of
// `group` in the catalogue being the step to the next element here; a button row put among another
// group's would break that. Join the two by the whole panel name, not by its number: Panel4 comes
// before Panel3.
std::span<const PictogramGroup> PictogramGroups() {
    // Valid for the whole run, like the catalogue's span. Indexes 0 to 5 belong to page 0 and 6 to
    // 15 to page 1. Top is counted within the page, so it does not identify a label alone: Panel4
    // and Panel9 both stand at Top 0, and only `page` tells them apart.
    return kGroups;
}

// Searches by object name because a hint may occur twice: "ハート" is the tooltip of BitBtn80 (tag
// 726) and of BitBtn135 (tag 889), while each button name stands in one row. The result points
// into the static table, so the caller does not own it, must not delete it and may keep it. The
// `button` text is only read during the call and need not outlive it.
const PictogramEntry* FindPictogram(std::string_view button) {
    // The names follow screen order, not their numbers, so the rows are tried one after the other;
    // BitBtn166 is found at index 117, after 117 misses. string_view compares the length as well
    // as the characters, so "BitBtn1" does not match "BitBtn10", and case counts. The first match
    // ends the search, so a name entered twice would hide its later row.
    const auto it = std::find_if(std::begin(kPictograms), std::end(kPictograms),
                                 [&](const PictogramEntry& e) { return e.button == button; });
    // The end position is one past the last row and must not be dereferenced, so it is tested
    // first and becomes nullptr; an empty name also ends here, as no row has one. Otherwise `&*it`
    // gives the address of the row in the table, not of a copy. For "BitBtn1" that is the first
    // row, whose code() is 647 + 63000 = 63647. Callers have to test for nullptr before they read
    // a field.
    return it == std::end(kPictograms) ? nullptr : &*it;
}

}  // namespace kazelo
