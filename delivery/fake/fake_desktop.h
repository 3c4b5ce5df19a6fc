#pragma once
// A simulated desktop for tests: windows with CP932 titles, a foreground window, a clipboard that
// can be held busy or taken by another program, targets that read the clipboard on Ctrl+V (or
// later, when stopped), a virtual clock for the paste frame's timers, and a log of every call
// made through it, in order.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "delivery/paste_rules.h"
#include "delivery/platform.h"

namespace kazelo {

class FakeDesktop : public DeliveryBackend {  // thread-safe (a mutex inside)
  public:
    struct Call {
        std::string what;
    };

    FakeDesktop();
    ~FakeDesktop() override;

    WindowId AddWindow(std::string titleCp932);  // new id, never 0
    void SetTitle(WindowId, std::string titleCp932);
    void CloseWindow(WindowId);  // title reads empty afterwards
    // `window` closes and a new window gets its id at once, as X servers hand ids out again; it
    // stands where the closed one stood (in front, if that was). One change: a Watcher never
    // sees the closed window without its successor.
    void ReuseWindow(WindowId window, std::string titleCp932);
    // The program of `window`: the identity its window source reports, and the chord with which
    // it pastes (Ctrl+V for every window not set here). A window that pastes with Shift+Insert
    // reads the PRIMARY selection, as xterm does. Closing the window forgets both.
    void SetProgram(WindowId window, std::vector<std::string> identity, PasteChord pastesWith);
    // The process `window` belongs to, as its window source reports it (WindowProcess); none
    // unless set. Closing the window forgets it.
    void SetProcess(WindowId window, std::uint32_t pid);
    // The window system drops synthetic keys sent to `window` (a target run as administrator).
    void SetKeysBlocked(WindowId window);
    void SetForeground(WindowId);        // 0 = none
    void SetClipboardBusy(bool busy);    // SetText then throws the clipboard error
    std::string ClipboardBytes() const;  // the clipboard's text now (CP932 bytes)
    // Another program takes the clipboard with `cp932`: Kazelo no longer owns it.
    void StealClipboard(std::string cp932);
    // Another program takes the clipboard with these formats (name -> bytes); one named
    // "text" is what a paste inserts. ClipboardFormats reads them back (Kazelo's own text as
    // "text" alone). Keep keeps them within kKeptClipboardBytes, as the real writers do.
    using Formats = std::map<std::string, std::string>;
    void OfferClipboard(Formats formats);
    Formats ClipboardFormats() const;
    // Putting the kept formats back brings `window` (Kazelo's own) to the front, as on GNOME,
    // where only the program with the focus may set the clipboard; 0: it brings nothing.
    void RestoreTakesFocus(WindowId window);
    // A program asks the clipboard for its list of types, as Chromium does again and again
    // while it pastes: a request that reads no text.
    void AskClipboard();
    // Another program reads the clipboard's text (a clipboard manager, at each new text).
    void ReadClipboard();
    // Activation of `window` takes effect `ms` later (virtual time); -1: it never does.
    void SetActivationDelay(WindowId window, int ms);
    // A stopped window reads nothing; on resume it reads once for each Ctrl+V it was sent.
    void SetStopped(WindowId window, bool stopped);
    // `window` answers when asked whether it has handled the keys sent to it (as X11 programs
    // answer _NET_WM_PING): at once, or when stopped, once resumed. Windows not set here cannot
    // be asked.
    void SetAnswersPings(WindowId window);
    // `window` asks the clipboard for its list of types again `ms` after each read, as
    // Chromium does.
    void SetAsksAfterRead(WindowId window, int ms);
    // `window` reads each paste twice, as Chromium does: the text `ms` after the first read is
    // the one it inserts (none when the clipboard is no longer Kazelo's).
    void SetReadsTwice(WindowId window, int ms);
    // `window` takes its paste chord and reads nothing (a paste it refuses).
    void SetPastesNothing(WindowId window);
    // The next Ctrl+V finds `window` in front instead (a click the window manager held back).
    void StealFocusAtNextChord(WindowId window);
    // The user holds modifier keys; the delivery must let go of them for its chord.
    void SetHeldModifiers(bool held);
    // A window manager's grab freezes the keyboard (fluxbox, while it handles a click on an
    // unfocused window): keys sent meanwhile wait, unseen by the windows and by the keyboard's
    // state, and are handled in order once it thaws.
    void SetKeyboardFrozen(bool frozen);
    // Kazelo's own window: a chord that lands there pastes nothing and reads no clipboard
    // (Kazelo's buttons take no text), though the log still records it as a paste.
    void SetKazeloWindow(WindowId window);
    // PRIMARY offered reaches the programs that paste it only `ms` of virtual time later, or
    // never (-1): an X server under XWayland learns of it through the compositor. A paste of
    // PRIMARY before that pastes nothing.
    void SetPrimaryLag(int ms);
    // The keys the keyboard shows down: those sent and handled.
    std::set<Key> KeysDown() const;
    // What each window pasted, in order (CP932 bytes).
    std::vector<std::string> Pasted(WindowId window) const;
    // Window sources tell the Watcher of changes (the event path) instead of being polled.
    void SetWatching(bool watching);
    // Event path: waits until the Watcher has handled every change and waits for the next one
    // without a time limit. False after 5 s.
    bool WaitUntilWatcherIdle();
    // While held, a source's wait with a time limit waits for a change only, as if the limit
    // were far off: a test then sees the Watcher between a look and the look a cycle later.
    void HoldTimeouts(bool held);
    // Runs the paste frame's timers until `ms` of virtual time have passed.
    void RunTimers(int ms);
    std::vector<Call> Log() const;  // every call, in order, with time
    // True after SetUtf8Text (the emoji form: no Shift-JIS offer); the clipboard's bytes are
    // then UTF-8, and the log says "clipboard utf8 <hex bytes>".
    bool ClipboardIsUtf8() const;
    void ClearLog();
    // Log entry texts: "foreground" , "title <id>", "activate <target> <own>",
    // "key Control down", "key V down", "key V up", "key Control up", "release",
    // "clipboard <hex bytes, lower case, no spaces>", "clipboard busy",
    // "modifiers release", "modifiers restore", "paste <window> <hex bytes>",
    // "key Shift down", "key Insert down", "key Y down" (and up), "primary offer",
    // "primary give up", "clipboard keep", "clipboard restore", "clipboard forget",
    // "ping <window>", "paste refused <window>"
    // Window sources read titles cut as the real ones are (at most 34 bytes, whole characters).
    // Activating an existing window also makes it the foreground window, as on a real desktop.
    std::unique_ptr<WindowSource> NewWindowSource() override;
    InputTarget& Input() override;
    ClipboardWriter& Clipboard() override;
    Scheduler& Timers() override;

  private:
    class Source;
    class FakeInput;
    class FakeClipboard;
    class FakeTimers;

    void Record(std::string what);  // with mutex_ held
    void Changed();                 // with mutex_ held: wakes a waiting source
    // With mutex_ held: `window` reads the clipboard (or PRIMARY).
    void Paste(WindowId window, bool primary = false);
    // With mutex_ held: a synthetic key, handled now or once the keyboard thaws.
    void SendKey(Key key, bool down);
    void HandleKey(Key key, bool down);
    void ReachPrimaryLater();  // with mutex_ held
    static std::unique_ptr<ClipboardWriter> NewClipboard(FakeDesktop& desktop);
    static std::string Hex(const std::string& bytes);  // lower case, no spaces

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool watching_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t handled_ = 0;  // changes_ when the waiting source last started a step
    bool woken_ = false;
    bool idle_ = false;  // a source waits without a time limit
    bool timeoutsHeld_ = false;
    std::map<WindowId, std::string> titles_;
    std::set<WindowId> destroyed_;  // closed, not yet reported by TakeDestroyed
    WindowId nextId_ = 0x400001;
    WindowId foreground_ = 0;
    WindowId kazelo_ = 0;  // SetKazeloWindow
    bool clipboardBusy_ = false;
    bool clipboardOwned_ = false;
    int fetches_ = 0;
    int requests_ = 0;  // the reads and the asks
    std::string clipboard_;
    bool clipboardUtf8_ = false;
    std::map<WindowId, int> activationDelay_;
    std::set<WindowId> stopped_;
    std::map<WindowId, int> pendingPastes_;  // of stopped windows
    std::set<WindowId> answersPings_;
    std::set<WindowId> pastesNothing_;
    std::map<WindowId, int> asksAfterRead_;
    std::map<WindowId, int> readsTwice_;
    WindowId pinged_ = 0;  // the window asked last; answered once it is not stopped
    bool pingAnswered_ = false;
    std::map<WindowId, std::vector<std::string>> pasted_;
    struct Program {
        std::vector<std::string> identity;
        PasteChord pastesWith = PasteChord::CtrlV;
    };
    std::map<WindowId, Program> programs_;
    std::set<Key> keysDown_;
    std::vector<Key> letGo_;  // keys sent up, perhaps not handled yet (KeysLetGo)
    bool keyboardFrozen_ = false;
    std::vector<std::pair<Key, bool>> frozenKeys_;  // sent while frozen: key, down
    std::set<WindowId> keysBlocked_;
    std::string primary_;  // the PRIMARY selection's text
    bool primaryOwned_ = false;
    int primaryLag_ = 0;
    bool primaryReached_ = false;  // the PRIMARY offered last has reached its readers
    std::uint64_t primaryOffers_ = 0;
    Formats formats_;              // the clipboard's formats, Kazelo's text as "text"
    std::optional<Formats> kept_;  // ClipboardWriter::Keep
    bool keptRestored_ = false;    // kept_ has been put back
    WindowId restoreFocus_ = 0;
    std::map<WindowId, std::uint32_t> processes_;
    WindowId focusThief_ = 0;
    bool modifiersHeld_ = false;
    bool modifiersReleased_ = false;
    std::vector<Call> log_;
    std::unique_ptr<FakeInput> input_;
    std::unique_ptr<ClipboardWriter> clipboardWriter_;
    std::unique_ptr<FakeTimers> timers_;
};

}  // namespace kazelo
