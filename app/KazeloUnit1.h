#pragma once
// TForm1: Kazelo's one window, its controls, handlers and lifecycle.
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "delivery/debug_trace.h"
#include "delivery/paste_frame.h"
#include "delivery/platform.h"
#include "delivery/watcher.h"
#include "settings/kazelo_settings.h"
#include "texts/pictogram.h"
#include "texts/search/entry_text.h"
#include "texts/search/history.h"

class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QLabel;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace kazelo {

class ModeButton;
class PageControl;
class SearchWindow;
class SearchGlue;

// How a palette button is set up: its object name, its place and size in its parent, its
// caption, its tooltip, and its Tag when it carries one. Assistive tools read `accessibleName`,
// or else the tooltip, or else the caption.
struct ButtonSetup {
    QString name{};
    QRect place{};
    QString caption{};
    std::optional<QString> hint{};
    std::optional<int> tag{};
    QString accessibleName{};
};

class TForm1 : public QWidget,
               public WatcherView,
               public SettingsSink,
               public PasteReport,
               public ErrorBoxOwner {
    Q_OBJECT
  public:
    // Builds every control in its design state. FormCreat runs separately (Create), as the
    // creation handler does once the window object exists.
    TForm1(DeliveryBackend& backend, std::string settingsPath, QWidget* parent = nullptr);
    // Runs FormDestroy (if Destroy has not) before the controls go.
    ~TForm1() override;

    // FormCreat under the error box; then the window may be shown.
    void Create();
    // Kazelo's one way out, whatever ends it (the close box, a signal, the session's end, the
    // window destroyed by another program): FormDestroy under the error box, the window hidden
    // first; then Ended. Runs once. The close event runs it while the event loop still runs,
    // so that the error box shows.
    void Destroy();
    bool Ending() const { return destroyed_; }
    // 0 when FormDestroy saved the settings, else 1 (also before it ran).
    int ExitStatus() const { return settingsSaved_ ? 0 : 1; }
    // Writes the settings now, as at exit, for a session manager that asks before ending the
    // session; throws KazeloError when they cannot be written. A repeat of the last values
    // saved this way is not written again.
    void SaveSettingsNow();

    // Creation and destruction handlers; an exception ends the handler at its step.
    void FormCreat();
    void FormDestroy();

    // Click and change handlers; each reads from its sender only the Tag or the caption.
    void OnClickEmoji(QObject* sender);
    void OnClickKigou(QObject* sender);
    void OnClickTag(QObject* sender);
    void OnClickTag_html(QObject* sender);
    void OnChangeBoxColor(QObject* sender);
    void OnChangeBoxText(QObject* sender);
    void OnChangeBoxLink(QObject* sender);
    void ApChengeBtnClick(QObject* sender);
    void OnClickTagHelp(QObject* sender);
    void OnClickEfocus(QObject* sender);
    void UpdateAccessKeyButtons();

    // WatcherView (called on the Watcher's thread; never waits).
    WindowId OwnWindow() override { return ownWindow_.load(); }
    void PostStatusText(const std::string& cp932) override;
    void PostFallBackToAuto() override;
    ChordChoice ChordFor(const std::vector<std::string>& identity, ProcessKind process) override {
        return pasteRules_.Choose(identity, process);
    }
    void PostStatusHint(const std::string& utf8) override;

    // PasteReport (GUI thread, after a delivery).
    void ShowError(const std::string& utf8) override;
    void ShowNote(const std::string& utf8) override;
    void ClearNote() override;
    // True while a click's delivery runs or waits.
    bool Delivering() const { return frame_ && frame_->Busy(); }

    // SettingsSink (ReadSettings in FormCreat).
    void ApplyLeft(int left) override;
    void ApplyTop(int top) override;
    void ApplyHeight(int height) override;
    void ApplyPlacedAt(bool placed) override;
    int PageCount(int control) const override;
    void ApplyPage(int control, int index) override;
    void ApplyShiftJis(bool checked) override;
    void ApplyTagDoc(bool ticked) override;
    void ApplyColor(int box, int index) override;
    void ApplyEasyFocus(int value) override;
    void ApplyUnicodeEmoji(bool on) override;
    void ApplyRestoreClipboard(bool on) override;

    // The window's state as the settings file keeps it.
    SavedSettings CurrentSettings() const;
    int OuterHeight() const;
    THdlkansiThread* Watcher() const { return watcher_.get(); }
    QString StatusText() const;

    // Outer size limits; the frame of the designed window is 8 x 27 (205 x 460 outer for
    // a 197 x 433 client), which Kazelo uses whatever the window manager draws.
    static constexpr int kOuterWidth = 205, kClientWidth = 197;
    static constexpr int kMinOuterHeight = 360, kMaxOuterHeight = 460;
    static constexpr int kFrameHeight = 27, kDesignClientHeight = 433;

    // ---- The search window (app/search_window.h), a second way in; app/search_glue.cpp ----
    // Opens it with `typed` in its field (Ctrl+F or a key typed on the palette, kazelo
    // --search, the global key); the target stays the window that was in front.
    void OpenSearch(const QString& typed = {});
    SearchWindow* Search() const { return searchWindow_; }  // nullptr until first opened
    // Inserts `entry` as a click on its button would (the same composition, queue, status line
    // and errors), and notes it among the recent entries.
    void InsertSearchEntry(const SearchEntry& entry);
    // Inserts the first entry named exactly `utf8Name` (kazelo --insert); false when none is.
    bool InsertByName(const std::string& utf8Name);
    InsertOptions SearchInsertOptions() const;
    // Gives the keyboard focus back to the target, inserting nothing.
    void ReturnFocusToTarget();
    SearchHistory& History() { return searchHistory_; }
    // A click on `sender` (a button of this kind) inserted its entry: it leads the recent ones.
    void NoteInsertion(const QObject* sender, EntryKind kind);
    void ApplySearchLists(const SearchLists& lists) override;
    SearchLists CurrentSearchLists() const;

  signals:
    // Destroy has run; status as ExitStatus.
    void Ended(int status);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildPictogramPage(QWidget* page);
    void BuildEmojiMenu();
    void ShowEmojiForm(bool on);
    // Right-clicks on `widget` open the emoji form's menu.
    void OfferEmojiMenu(QWidget* widget);
    void BuildSymbolPage(QWidget* page);
    void BuildTagPage(QWidget* page);
    QWidget* BuildBottomStrip();
    void Deliver(const std::function<std::string()>& compose);
    void Deliver(const std::function<InsertText()>& compose);
    using ClickHandler = void (TForm1::*)(QObject*);
    void ConnectClick(QToolButton* button, ClickHandler handler);
    // Sets up `button` (just made, in its parent) as `setup` says, out of the focus chain, its
    // click running `handler` under the error box. Font, colour and picture are the caller's.
    QToolButton* MakeButton(QToolButton* button, const ButtonSetup& setup, ClickHandler handler);
    void BuildColourBoxes(QWidget* list);
    void BuildEasyFocusToggle(QWidget* link);
    void BuildTagButtons(QWidget* const (&parents)[5]);
    void ColourPreviews();
    void RememberOwnWindow();
    // The built-in paste rules and the user's from the settings file; a line that cannot be
    // used is named on stderr and left out.
    void LoadPasteRules();
    void FinishDeliveries();
    // Longest wait at exit for the clicks already made (each delivery is bounded by ~2 s).
    static constexpr int kFinishBoundMs = 5000;
    void KeepPlace();
    void PlaceOnceFramed();

    // The form a pictogram click inserts now.
    OutputForm PictogramForm() const;

    // 0 off, anything else on: the key labels of the access-key links and their buttons' look.
    int EasyFocus = 0;
    // The HTML colour name the new-page button looked up last (a box without a selection
    // repeats it); empty until the first new page.
    std::string ColorName;

    // Controls the code addresses by name (tests find them by their object names).
    PageControl* PageControls[4] = {};
    QRadioButton* RButtonMtab1a = nullptr;
    QRadioButton* RButtonMtab1b = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboBoxes[3] = {};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ModeButton* ApChengeBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;
    QToolButton* BitBtn170 = nullptr;
    QToolButton* AccessKeyButtons[12] = {};  // keys 1-9, *, 0, #
    QToolButton* DigitButtons[10] = {};      // BitBtn125-BitBtn134: "１" ... "９", "０"
    // "Unicodeの絵文字で貼り付ける", checkable: the context menu of the pictogram buttons and
    // of the radio group. Checked, pictograms go as standard emoji whatever the radios show.
    QAction* UnicodeEmojiAction = nullptr;
    // "貼り付けた後、元のクリップボードに戻す", checkable, in the same menu: what the clipboard
    // held before a click is put back after its paste (PasteFrame::SetRestoreClipboard).
    QAction* RestoreClipboardAction = nullptr;

    DeliveryBackend& backend_;
    std::string settingsPath_;
    PasteRules pasteRules_;  // set before the Watcher starts, only read afterwards
    std::unique_ptr<THdlkansiThread> watcher_;
    std::unique_ptr<PasteFrame> frame_;          // after watcher_: it holds pauses of the Watcher
    DebugTrace trace_ = TraceFromEnvironment();  // KAZELO_DEBUG=1: where presses land
    // Kazelo's own window id, the one copy: kept here on the GUI thread as the native window
    // changes, read by the Watcher (OwnWindow) and the paste frame.
    std::atomic<WindowId> ownWindow_{0};
    std::atomic<bool> destroying_{false};
    bool destroyed_ = false;
    bool settingsSaved_ = false;
    std::optional<SavedSettings> sessionSaved_;  // last values SaveSettingsNow wrote
    bool placed_ = false;
    QPoint place_;  // left and top as last set from the settings
    bool shownOnce_ = false;
    bool framed_ = false;   // the window has been put at its place within its frame
    QString targetStatus_;  // the Watcher's last status text, which a delivery's note covers
    QMenu* emojiMenu_ = nullptr;
    bool noteShown_ = false;

    // The search window's (app/search_glue.cpp).
    void SetUpSearch();
    friend class SearchGlue;
    SearchHistory searchHistory_;
    SearchGlue* searchGlue_ = nullptr;  // a child QObject: the window's host, the palette's keys
    SearchWindow* searchWindow_ = nullptr;  // a child window, made when first opened
};

}  // namespace kazelo
