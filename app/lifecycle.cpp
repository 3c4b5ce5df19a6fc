// TForm1's start and end: FormCreat, FormDestroy, the settings it applies and saves, and the
// Watcher's requests to the window.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "app/KazeloUnit1.h"
#include "app/error_box.h"
#include "app/held_click.h"
#include "app/mode_button.h"
#include "app/page_control.h"
#include "app/tooltip_filter.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {

void TForm1::Create() {
    Guarded(this, [this] { FormCreat(); });
}

void TForm1::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hide();
    Guarded(this, [this] { FormDestroy(); });
    emit Ended(ExitStatus());
}

void TForm1::closeEvent(QCloseEvent* event) {
    Destroy();
    event->accept();
}

void TForm1::SaveSettingsNow() {
    const SavedSettings values = CurrentSettings();
    if (sessionSaved_ == values) return;
    WriteSettings(settingsPath_, values);
    sessionSaved_ = values;
}

void TForm1::LoadPasteRules() {
    for (const ProfileText::SectionLine& line : ReadPasteKeyLines(settingsPath_)) {
        if (const auto why = AddUserRule(pasteRules_, line.text)) {
            std::fprintf(stderr, "kazelo: %s:%d: [%s] %s: the line is ignored: %s\n",
                         settingsPath_.c_str(), line.number, kPasteKeysSection, why->c_str(),
                         line.text.c_str());
        }
    }
}

void TForm1::FormCreat() {
    // Creates the native window: its id is Kazelo's own, the Watcher's first target (none).
    ownWindow_.store(static_cast<WindowId>(winId()));
    LoadPasteRules();
    watcher_ = std::make_unique<THdlkansiThread>(backend_.NewWindowSource(), *this);
    ApChengeBtn->Follow(watcher_.get());
    frame_ = std::make_unique<PasteFrame>(
        *watcher_, backend_, [this] { return OwnWindow(); }, *this);
    frame_->SetRestoreClipboard(RestoreClipboardAction->isChecked());
    // A delivery's Ctrl+V that reaches our own window missed its target (see eventFilter).
    QCoreApplication::instance()->installEventFilter(this);
    // A click whose release a window manager's grab moved elsewhere (see held_click.h).
    new HeldClickKeeper(this, trace_);
    TagTexts();  // built here, at start-up, not at the first tag click
    ReadSettings(settingsPath_, *this);
    ColourPreviews();
    UpdateAccessKeyButtons();
}

namespace {

// Waits for the Watcher's end while this thread goes on answering what other threads send to its
// windows: on Windows a title read of one of them through the system is such a message, and a
// Watcher waiting for our answer while we wait for its end would never end. The Watcher's thread
// posts an event as it ends, which wakes this thread's wait for events: no polling meanwhile.
void WaitServing(THdlkansiThread& watcher) {
    std::atomic<bool> ended{false};
    QObject waker;  // lives on this thread; a wake-up still posted to it goes with it
    watcher.WhenEnded([&ended, &waker] {
        ended.store(true);
        QMetaObject::invokeMethod(
            &waker, [] {}, Qt::QueuedConnection);
    });
    while (!ended.load()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
    }
    watcher.WaitFor();
}

}  // namespace

// The Watcher's requests arriving while the window is being destroyed are dropped; it never
// waits for them, so waiting for its end cannot block.
void TForm1::FormDestroy() {
    FinishDeliveries();
    destroying_.store(true);
    frame_.reset();
    if (watcher_) {
        if (watcher_->Suspended()) watcher_->Resume();
        // Terminate wakes the thread wherever it waits, so the join is prompt.
        watcher_->Terminate();
        WaitServing(*watcher_);
        ApChengeBtn->Follow(nullptr);
        watcher_.reset();
    }
    WriteSettings(settingsPath_, CurrentSettings());
    settingsSaved_ = true;
}

// The clicks already made are delivered before Kazelo goes: a target that asked for the
// clipboard must get its answer (a program whose request the owner leaves unanswered may fail
// badly), and each delivery is bounded, so this wait is too; the timer wakes the wait at the
// bound even when no event comes. With the error box of a failed delivery open (a close from a
// signal, say), the clicks behind it cannot go on until this returns: they are not waited for.
void TForm1::FinishDeliveries() {
    if (!frame_) return;
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(kFinishBoundMs);
    while (frame_->Busy() && !frame_->Reporting() && bound.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) PlaceOnceFramed();
    // Where each press lands, for the debug trace: a click that never became a delivery shows
    // whether it reached the window and which control took it. The pointer's coming and going
    // too: a compositor delivers a press to the window the pointer last entered, so a click
    // made before the enter arrived goes elsewhere (tests wait for it).
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && watched == this &&
        trace_) {
        trace_(event->type() == QEvent::Enter ? "pointer in" : "pointer out");
    }
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease) &&
        watched->isWidgetType() && trace_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        const char* what = event->type() == QEvent::MouseButtonPress      ? "press"
                           : event->type() == QEvent::MouseButtonDblClick ? "double press"
                                                                          : "release";
        trace_(std::string(what) + " on " + watched->objectName().toStdString() + " at " +
               std::to_string(int(at.x())) + "," + std::to_string(int(at.y())) +
               (static_cast<QWidget*>(watched)->isEnabled() ? "" : " (disabled)"));
    }
    if (event->type() == QEvent::KeyPress && frame_ && frame_->Busy()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The last key of every paste chord (Ctrl+V, Ctrl+Shift+V, Shift+Insert, Ctrl+Y).
        const bool chordKey =
            key->key() == Qt::Key_V || key->key() == Qt::Key_Insert || key->key() == Qt::Key_Y;
        if (chordKey && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            frame_->KeysReachedOwnWindow();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::PostStatusText(const std::string& cp932) {
    const QString text = QString::fromStdString(Cp932ToUtf8(cp932));
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (destroying_.load()) return;
            targetStatus_ = text;
            noteShown_ = false;
            StatusPanel->setText(text);
        },
        Qt::QueuedConnection);
}

void TForm1::PostStatusHint(const std::string& utf8) {
    const QString hint = QString::fromStdString(utf8);
    QMetaObject::invokeMethod(
        this,
        [this, hint] {
            if (!destroying_.load()) SetHint(StatusPanel, hint);
        },
        Qt::QueuedConnection);
}

void TForm1::PostFallBackToAuto() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (destroying_.load()) return;
            ApChengeBtn->FallBackToAuto();
        },
        Qt::QueuedConnection);
}

void TForm1::ApplyLeft(int left) {
    place_.setX(left);
    move(place_);
}
void TForm1::ApplyTop(int top) {
    place_.setY(top);
    move(place_);
}

void TForm1::ApplyHeight(int height) {
    resize(kClientWidth, std::clamp(height, kMinOuterHeight, kMaxOuterHeight) - kFrameHeight);
}

void TForm1::ApplyPlacedAt(bool placed) {
    placed_ = placed;
}

// ReadSettings has checked the index against the control's pages (and raised the list-index
// error for one outside them).
int TForm1::PageCount(int control) const {
    return PageControls[control]->count();
}

void TForm1::ApplyPage(int control, int index) {
    PageControls[control]->setCurrentIndex(index);
}

// The two radio buttons are exclusive: a checked one cannot be cleared, only replaced.
void TForm1::ApplyShiftJis(bool checked) {
    (checked ? RButtonMtab1a : RButtonMtab1b)->setChecked(true);
}

void TForm1::ApplyTagDoc(bool ticked) {
    CheckBox1->setChecked(ticked);
}

void TForm1::ApplyColor(int box, int index) {
    ComboBoxes[box]->setCurrentIndex(index >= 0 && index < ComboBoxes[box]->count() ? index : -1);
}

void TForm1::ApplyEasyFocus(int value) {
    EasyFocus = value;
}

void TForm1::ApplyUnicodeEmoji(bool on) {
    UnicodeEmojiAction->setChecked(on);
}

void TForm1::ApplyRestoreClipboard(bool on) {
    RestoreClipboardAction->setChecked(on);
}

SavedSettings TForm1::CurrentSettings() const {
    SavedSettings saved;
    saved.left = x();
    saved.top = y();
    saved.height = OuterHeight();
    for (int i = 0; i < 4; ++i) saved.pages[i] = PageControls[i]->currentIndex();
    saved.shiftJis = RButtonMtab1a->isChecked();
    saved.tagDoc = CheckBox1->isChecked();
    for (int i = 0; i < 3; ++i) saved.colors[i] = ComboBoxes[i]->currentIndex();
    saved.easyFocus = EasyFocus;
    saved.unicodeEmoji = UnicodeEmojiAction->isChecked();
    saved.restoreClipboard = RestoreClipboardAction->isChecked();
    saved.search = CurrentSearchLists();
    return saved;
}

}  // namespace kazelo
