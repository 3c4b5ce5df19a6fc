#include "app/KazeloUnit1.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/colours.h"
#include "app/containers.h"
#include "app/error_box.h"
#include "app/fonts.h"
#include "app/mode_button.h"
#include "app/page_control.h"
#include "app/pictures_qt.h"
#include "app/tag_and_glyph.h"
#include "app/tooltip_filter.h"

namespace kazelo {

TForm1::TForm1(DeliveryBackend& backend, std::string settingsPath, QWidget* parent)
    : QWidget(parent), backend_(backend), settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kazelo - Ver 0.31"));
    setWindowIcon(KazeloIcon());
    setFont(KazeloFont(kPGothic, 13));
    setAttribute(Qt::WA_AlwaysShowToolTips, false);
    setFixedWidth(kClientWidth);
    setMinimumHeight(kMinOuterHeight - kFrameHeight);
    setMaximumHeight(kMaxOuterHeight - kFrameHeight);
    resize(kClientWidth, kDesignClientHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* pages = new PageControl(QStringLiteral("PageControl1"), PageControl::Style::Tabs, this);
    pages->SetSelectorFont(KazeloFont(kPGothic, 13), palette().color(QPalette::WindowText));
    pages->SetHotTracking(true);
    PageControls[0] = pages;
    BuildEmojiMenu();
    BuildPictogramPage(pages->AddPage(QStringLiteral("MainTab1"), QStringLiteral("絵文字")));
    BuildSymbolPage(pages->AddPage(QStringLiteral("MainTab2"), QStringLiteral("記号")));
    BuildTagPage(pages->AddPage(QStringLiteral("MainTab3"), QStringLiteral("タグ")));
    column->addWidget(pages, 1);
    column->addWidget(BuildBottomStrip());
    SetUpSearch();
}

TForm1::~TForm1() {
    Destroy();
}

QWidget* TForm1::BuildBottomStrip() {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel22"));
    strip->setFixedSize(kClientWidth, 18);

    ApChengeBtn = Place(new ModeButton(strip), 0, 0, 32, 18);
    ApChengeBtn->setObjectName(QStringLiteral("ApChengeBtn"));
    ApChengeBtn->setAutoRaise(true);
    ApChengeBtn->setFont(KazeloFont(kPGothic, 12));
    SetTextColor(ApChengeBtn, QColor(0, 128, 0));
    SetHint(ApChengeBtn, QStringLiteral("【貼付切替】自動⇔固定"));
    connect(ApChengeBtn, &QToolButton::clicked, this,
            [this] { Guarded(this, [&] { ApChengeBtnClick(ApChengeBtn); }); });

    StatusBar1 = Place(new QStatusBar(strip), 32, 0, 164, 18);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The one panel covers the whole bar; in the bar's own layout it would lose a strip at the
    // top and the margins, too low for the descenders of its text.
    StatusPanel = Place(new QLabel(StatusBar1), 0, 0, 164, 18);
    StatusPanel->setObjectName(QStringLiteral("StatusBar1Panel"));
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return strip;
}

void TForm1::ConnectClick(QToolButton* button, ClickHandler handler) {
    connect(button, &QToolButton::clicked, this,
            [this, button, handler] { Guarded(this, [&] { (this->*handler)(button); }); });
}

QToolButton* TForm1::MakeButton(QToolButton* button, const ButtonSetup& setup,
                                ClickHandler handler) {
    button->setGeometry(setup.place);
    button->setObjectName(setup.name);
    if (!setup.caption.isEmpty()) button->setText(setup.caption);
    if (setup.hint) {
        SetHint(button, *setup.hint);
        button->setAccessibleName(setup.accessibleName.isEmpty() ? *setup.hint
                                                                 : setup.accessibleName);
    } else {
        button->setAccessibleName(setup.accessibleName.isEmpty() ? setup.caption
                                                                 : setup.accessibleName);
    }
    button->setFocusPolicy(Qt::NoFocus);
    if (setup.tag) SetTag(button, *setup.tag);
    ConnectClick(button, handler);
    return button;
}

QString TForm1::StatusText() const {
    return StatusPanel->text();
}

int TForm1::OuterHeight() const {
    return height() + kFrameHeight;
}

void TForm1::RememberOwnWindow() {
    if (testAttribute(Qt::WA_WState_Created)) ownWindow_.store(static_cast<WindowId>(winId()));
}

bool TForm1::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::WinIdChange:
            RememberOwnWindow();
            break;
        case QEvent::Move:  // also the window manager's, as it frames the window
            PlaceOnceFramed();
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

namespace {

// Whether a user can reach a window whose outer rectangle is `outer`: on one screen stand the
// whole height and at least half the width of its title strip, and at least half the window.
bool Reachable(const QRect& outer) {
    constexpr int kTitleStrip = 20;
    const QRect title(outer.topLeft(), QSize(outer.width(), kTitleStrip));
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect desk = screen->availableGeometry();
        const QRect titleOn = title.intersected(desk);
        if (titleOn.height() == title.height() && 2 * titleOn.width() >= title.width() &&
            2 * area(outer.intersected(desk)) >= area(outer))
            return true;
    }
    return false;
}

}  // namespace

// First show: centred on the desktop unless the settings placed the window where it can be
// reached (a place from another monitor layout or a hand edit may be off every screen). Left
// and top are the outer window's place, but before the window manager has framed the window
// the system knows no frame and may take them for the client area's; once the frame is known,
// the window is put back where it belongs (PlaceOnceFramed).
void TForm1::showEvent(QShowEvent* e) {
    if (!shownOnce_) {
        shownOnce_ = true;
        if (!placed_ || !Reachable(QRect(place_, QSize(kOuterWidth, OuterHeight())))) {
            const QScreen* screen =
                placed_ || !this->screen() ? QGuiApplication::primaryScreen() : this->screen();
            if (screen) {
                const QRect desk = screen->availableGeometry();
                place_ = QPoint(desk.x() + (desk.width() - kOuterWidth) / 2,
                                desk.y() + (desk.height() - OuterHeight()) / 2);
                move(place_);
            }
        }
        // The native window exists from here on: its exposure is watched as well.
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
    }
    QWidget::showEvent(e);
    RememberOwnWindow();
    PlaceOnceFramed();
}

// The window manager frames the window some time after it is shown (later on a busy machine)
// and then moves it by the frame; the window's exposure and every move until then are looked
// at, and the first that finds the frame known puts the window at its place, once: later moves
// are the user's.
void TForm1::PlaceOnceFramed() {
    if (!shownOnce_ || framed_) return;
    const QWindow* window = windowHandle();
    if (!window || window->frameMargins().isNull()) return;
    framed_ = true;
    KeepPlace();
}

// Once the frame is known, the client area belongs at the place less the frame; the native
// window's own view is asked, as the widget's may lag behind. A move while the frame is unknown
// would put the client area, not the frame, at the place.
void TForm1::KeepPlace() {
    QWindow* window = windowHandle();
    if (!window) return;
    const QMargins frame = window->frameMargins();
    const QPoint client = place_ + QPoint(frame.left(), frame.top());
    if (!frame.isNull() && window->geometry().topLeft() != client) window->setPosition(client);
}

}  // namespace kazelo
