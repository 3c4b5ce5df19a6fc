// contact_sheet OUT.png: all pictogram pictures of both pages, in catalogue order, enlarged
// four times beside their real size, each with its code and hint. Run with
// QT_QPA_PLATFORM=offscreen.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

#include "app/buttons/pictogram_catalogue.h"
#include "data/pictures.h"

namespace {

// Sizes fit together inside a cell: the enlarged picture gets a box of 14 * 4 = 56 pixels from x +
// 6, the small copies start at x + 72, and a 14-wide picture doubled to 28 ends just where the
// text column begins, at x + 100. Changing the scale means moving the others too.
constexpr int kScale = 4;
constexpr int kColumns = 6;
constexpr int kCellW = 170;
constexpr int kCellH = 96;
constexpr int kPageTitleH = 34;
constexpr int kMargin = 12;
const char* const kPageNames[] = {"そのⅠ", "そのⅡ"};

// A string_view need not end in a zero byte, so its length is passed along.
QString Utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The caption of the group label the button stands under, "天気".
QString GroupCaption(const kazelo::PictogramEntry& e) {
    for (const auto& group : kazelo::PictogramGroups())
        if (group.panel == e.group) return Utf8(group.caption);
    // An entry whose group matches no panel gets an empty caption, and its cell is still drawn.
    return {};
}

QImage ToImage(const kazelo::Picture& p) {
    QImage img(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            img.setPixel(x, y, 0xFF000000u | kazelo::PaletteRgb(p.At(x, y)));
    return img;
}

void DrawCell(QPainter& g, int x, int y, const kazelo::PictogramEntry& e) {
    g.setPen(QColor(0xC8, 0xC8, 0xC8));
    // A one-pixel pen paints one pixel beyond the given width and height, hence the - 1 to stay
    // inside the cell.
    g.drawRect(x, y, kCellW - 1, kCellH - 1);
    const auto* pic = kazelo::PictogramPicture(static_cast<std::uint16_t>(e.code()));
    const int box = 14 * kScale;
    const int px = x + 6;
    const int py = y + 6;
    if (pic) {
        const QImage img = ToImage(*pic);
        // Centres smaller pictures in the box: 12 wide gives (56 - 48) / 2 = 4, 14 wide gives 0.
        const int off = (box - pic->width * kScale) / 2;
        g.drawImage(QRect(px + off, py + off, pic->width * kScale, pic->height * kScale), img);
        // Its outline in light grey shows the picture's size; then real size and double size.
        g.setPen(QColor(0xE0, 0xE0, 0xE0));
        // Starts one pixel outside the enlarged picture so that the outline covers none of it.
        g.drawRect(px + off - 1, py + off - 1, pic->width * kScale + 1, pic->height * kScale + 1);
        g.drawImage(QPoint(px + box + 10, py + 4), img);
        g.drawImage(QRect(px + box + 10, py + 24, pic->width * 2, pic->height * 2), img);
    } else {
        g.setPen(Qt::red);
        g.drawText(QRect(px, py, box, box), Qt::AlignCenter, QStringLiteral("?"));
    }
    QFont f = g.font();
    g.setPen(Qt::black);
    // Size and weight are both set afresh here, since the painter still holds the font left by the
    // previous cell.
    f.setPixelSize(12);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(x + 100, y + 4, kCellW - 104, 16), Qt::AlignLeft,
               QString::number(e.code(), 16).toUpper());
    f.setBold(false);
    f.setPixelSize(11);
    g.setFont(f);
    g.drawText(QRect(x + 100, y + 22, kCellW - 104, 16), Qt::AlignLeft, Utf8(e.button));
    g.setPen(QColor(0x00, 0x00, 0xC0));
    g.drawText(QRect(x + 100, y + 40, kCellW - 104, 16), Qt::AlignLeft, GroupCaption(e));
    g.setPen(Qt::black);
    g.drawText(QRect(x + 4, y + kCellH - 30, kCellW - 8, 28), Qt::AlignLeft | Qt::TextWordWrap,
               Utf8(e.hint));
}

}  // namespace

int main(int argc, char** argv) {
    // Constructed before argc is tested because Qt removes the options it recognises from the
    // argument list; text drawing needs it as well.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png\n");
        return 2;
    }
    // Holds pointers into the catalogue, whose entries must stay in place until the last cell is
    // drawn.
    std::vector<const kazelo::PictogramEntry*> pages[2];
    for (const auto& e : kazelo::PictogramCatalogue()) pages[e.page == 0 ? 0 : 1].push_back(&e);

    int height = kMargin;
    // Rows round up: 7 entries give (7 + 5) / 6 = 2 rows. An empty page still takes its title and
    // margin. The drawing loop must advance y by the same amounts.
    for (const auto& page : pages)
        height += kPageTitleH + static_cast<int>((page.size() + kColumns - 1) / kColumns) * kCellH +
                  kMargin;
    QImage sheet(2 * kMargin + kColumns * kCellW, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be painted first.
    sheet.fill(Qt::white);
    QPainter g(&sheet);
    QFont font(QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    g.setFont(font);

    int y = kMargin;
    int missing = 0;
    for (int p = 0; p < 2; ++p) {
        QFont title = font;
        title.setPixelSize(20);
        title.setBold(true);
        g.setFont(title);
        g.setPen(Qt::black);
        g.drawText(QRect(kMargin, y, 600, kPageTitleH), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("絵文字 %1 (%2)")
                       .arg(QString::fromUtf8(kPageNames[p]))
                       .arg(pages[p].size()));
        g.setFont(font);
        y += kPageTitleH;
        for (std::size_t i = 0; i < pages[p].size(); ++i) {
            const int col = static_cast<int>(i) % kColumns;
            const int row = static_cast<int>(i) / kColumns;
            DrawCell(g, kMargin + col * kCellW, y + row * kCellH, *pages[p][i]);
            // Repeats the lookup made in DrawCell, so the total equals the number of cells showing
            // a red question mark.
            missing +=
                kazelo::PictogramPicture(static_cast<std::uint16_t>(pages[p][i]->code())) ? 0 : 1;
        }
        y += static_cast<int>((pages[p].size() + kColumns - 1) / kColumns) * kCellH + kMargin;
    }
    // Painting must be finished before the image is written out.
    g.end();
    // The explicit format writes PNG whatever extension the name has.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    // Missing pictures are only reported; the exit code stays 0.
    std::printf("%s: %d pictograms, %d without a picture\n", argv[1],
                static_cast<int>(pages[0].size() + pages[1].size()), missing);
    return 0;
}
