// The tab "記号": three symbol sub-pages built from the catalogue.
#include <QToolButton>
#include <QVBoxLayout>

#include "app/KazeloUnit1.h"
#include "app/buttons/symbol_catalogue.h"
#include "app/containers.h"
#include "app/error_box.h"
#include "app/fonts.h"
#include "app/hatch_backdrop.h"
#include "app/lazy_page.h"
#include "app/page_control.h"
#include "texts/cp932.h"

namespace kazelo {
namespace {

// Object names and the tab caption of one sub-page. The caption is read as UTF-8, the other fields
// as Latin-1, so those must stay within that set.
struct SymbolPageNames {
    const char* page;
    const char* caption;
    const char* scrollBox;
    const char* panel;
    const char* shape;
};
// The position in this table is the sub-page number: it indexes the scroll boxes and panels and
// must match the subPage of the catalogue entries.
constexpr SymbolPageNames kSymbolPages[3] = {
    {"MTab2Sub1", "Ⅰ", "ScrollBox3", "Panel20", "Shape3"},
    {"MTab2Sub2", "Ⅱ", "ScrollBox4", "Panel21", "Shape2"},
    {"MTab2Sub3", "Ⅲ", "ScrollBox5", "Panel23", "Shape1"},
};

}  // namespace

// Builds in two stages: the strips, sub-tabs and empty scroll boxes at once, the panels and their
// buttons in the callback given to BuildOnFirstShow.
void TForm1::BuildSymbolPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (auto [name, height] : {std::pair{"Panel24", 10}, std::pair{"Panel19", 1}}) {
        QLabel* strip = MakePanel(QString::fromLatin1(name), page);
        strip->setFixedHeight(height);
        column->addWidget(strip);
    }

    auto* sub = new PageControl(QStringLiteral("PageControl3"), PageControl::Style::Buttons, page);
    sub->SetSelectorFont(KazeloFont(kPGothic, 13), Qt::black);
    sub->SetHotTracking(true);
    PageControls[2] = sub;
    column->addWidget(sub, 1);

    // The three content panels and their 342 buttons are made when the tab is first shown.
    QScrollArea* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        const SymbolPageNames& names = kSymbolPages[i];
        QWidget* subPage =
            sub->AddPage(QString::fromLatin1(names.page), QString::fromUtf8(names.caption));
        auto* fill = new QVBoxLayout(subPage);
        fill->setContentsMargins(0, 0, 0, 0);
        boxes[i] = MakeScrollBox(QString::fromLatin1(names.scrollBox), nullptr, 8, subPage, true);
        fill->addWidget(boxes[i]);
    }
    // The array of pointers is copied into the callback, since the local one is gone when it runs;
    // the scroll boxes themselves belong to the page.
    BuildOnFirstShow(page, [this, boxes] {
        QWidget* panels[3] = {};
        for (int i = 0; i < 3; ++i) {
            const SymbolPageNames& names = kSymbolPages[i];
            auto* panel = new QWidget;
            panel->setObjectName(QString::fromLatin1(names.panel));
            panel->setFixedSize(177, 341);
            // Made before the buttons because Qt stacks later siblings on top; made after them, it
            // would cover them.
            Place(new HatchBackdrop(panel), 0, 0, 160, 341)
                ->setObjectName(QString::fromLatin1(names.shape));
            panels[i] = panel;
        }
        const QFont font = KazeloFont(kGothic, 13);
        // An entry's subPage picks the parent panel without a range check, so it must be 0, 1 or
        // 2. Left and top are relative to that panel.
        for (const SymbolEntry& entry : SymbolCatalogue()) {
            const std::string caption = entry.caption();
            QToolButton* button =
                MakeButton(new QToolButton(panels[entry.subPage]),
                           {.name = QString::fromStdString(entry.button()),
                            .place = QRect(entry.left, entry.top, 20, 20),
                            .caption = QString::fromStdString(Cp932ToUtf8(caption))},
                           &TForm1::OnClickKigou);
            // The caption's own bytes are what a click inserts; the shown text is their UTF-8.
            button->setProperty("Caption", QByteArray(caption.data(), qsizetype(caption.size())));
            button->setFont(font);
        }
        // Done last: children added to a parent already visible stay hidden until shown
        // themselves. Each scroll area takes ownership of its panel, which has had no parent until
        // now.
        for (int i = 0; i < 3; ++i) boxes[i]->setWidget(panels[i]);
    });
}

}  // namespace kazelo
