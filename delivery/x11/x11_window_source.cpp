#include "x11_window_source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "delivery/new_window_settle.h"
#include "delivery/poll_deadline.h"
#include "delivery/wake_event.h"
#include "x11_connection.h"
#include "x11_event_masks.h"
#include "x11_focus_follow.h"
#include "x11_title.h"

namespace kazelo::x11 {

namespace {

// Titles of many windows are kept; past this many the cache starts over. The same bound holds
// for the destroyed windows not yet asked about.
constexpr std::size_t kMaxCachedTitles = 64;

// While the focus sits where nothing this source selected would report its next move, the
// Watcher looks again at this pace, as it did on every desktop without a manager.
constexpr int kBlindPollMs = 150;

// Whether a WM_CLIENT_MACHINE names this machine: its host name, with or without the domain.
bool ThisMachine(std::string_view named) {
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
    named = named.substr(0, named.find('\0'));
    const std::string_view host(buffer);
    const auto shortName = [](std::string_view name) { return name.substr(0, name.find('.')); };
    return named == host || shortName(named) == shortName(host);
}

constexpr std::uint32_t kTitleBits =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// What the Watcher reads is kept, and the X server's notifications say when it is stale: the
// root's PropertyNotify for _NET_ACTIVE_WINDOW and for the manager's check, a window's
// PropertyNotify for its title and its DestroyNotify. Without an EWMH manager the focus is
// followed by its FocusIn and FocusOut (see FocusFollow). So an idle desktop costs no request at
// all, and the Watcher sleeps in WaitForChange until something happens, with a manager or
// without.
//
// The X server hands a closed client's id range to the next client that connects, so a new
// window often gets the id of one that was just destroyed. Nothing is kept for an id across its
// window's destruction: DestroyNotify drops the kept title and records the destruction for
// TakeDestroyed, and a title read that finds no window is not kept, so the id's next window is
// read and selected afresh.
class X11WindowSource : public WindowSource {
  public:
    explicit X11WindowSource(const char* display)
        : x_(display), masks_(x_.Raw()), follow_(x_, masks_) {
        if (!x_.Ok()) return;
        // The root's SubstructureNotify tells when a window is mapped (kNewWindowSettle), and
        // without a manager of its children (FocusFollow).
        masks_.Add(x_.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_flush(x_.Raw());
    }

    // A step of the Watcher begins: what it reads from now on is news to it.
    bool Watching() override {
        Refresh();
        changed_ = false;
        blind_ = false;
        return x_.Ok();
    }

    // With an EWMH window manager its _NET_ACTIVE_WINDOW is the foreground window. Without one
    // the window holding the keyboard focus stands for it, taken up to its top-level window;
    // None and PointerRoot mean no foreground window.
    WindowId ForegroundWindow() override {
        if (!x_.Ok()) return 0;
        Refresh();
        if (ewmh_.value_or(false)) {
            if (!activeKnown_) {
                active_ = x_.GetCard32(x_.Root(), x_.Atom().netActiveWindow).value_or(0);
                activeKnown_ = true;
            }
            return active_;
        }
        return FocusedTopLevel();
    }

    std::string WindowTitle(WindowId window) override {
        if (window == 0 || !x_.Ok()) return {};
        Process();
        if (auto it = titles_.find(window); it != titles_.end()) return it->second;
        if (titles_.size() >= kMaxCachedTitles) Forget();
        // Told of changes first, then read: no change can fall in between.
        masks_.Add(window, kTitleBits);
        bool gone = false;
        auto names = x_.GetMany({{window, x_.Atom().netWmName}, {window, XCB_ATOM_WM_NAME}}, &gone);
        // A window that no longer exists sends no DestroyNotify to forget it by.
        if (gone) {
            masks_.Gone(window);
            return {};
        }
        std::string title;
        if (names[0]) {
            title = TitleToCp932(names[0]->bytes, true);
        } else if (names[1]) {
            title = TitleToCp932(names[1]->bytes, false);
        }
        titles_[window] = title;
        return title;
    }

    // WM_CLASS: the instance and the class, each ending with a zero byte. Read when a window
    // becomes the target, not kept: a program never changes it.
    std::vector<std::string> WindowIdentity(WindowId window) override {
        if (window == 0 || !x_.Ok()) return {};
        const auto wmClass = x_.Get(window, XCB_ATOM_WM_CLASS, 512);
        std::vector<std::string> names;
        if (!wmClass) return names;
        std::string_view rest = wmClass->bytes;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            if (end > 0) names.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return names;
    }

    // _NET_WM_PID counts on the machine the program runs on, WM_CLIENT_MACHINE: the process
    // of a program shown from another machine (ssh -X) is not one of this machine's.
    std::optional<std::uint32_t> WindowProcess(WindowId window) override {
        if (window == 0 || !x_.Ok()) return std::nullopt;
        auto props =
            x_.GetMany({{window, x_.Atom().netWmPid}, {window, XCB_ATOM_WM_CLIENT_MACHINE, 256}});
        const std::optional<std::uint32_t> pid = props[0] ? props[0]->Card32() : std::nullopt;
        if (!pid || *pid == 0) return std::nullopt;
        if (props[1] && !ThisMachine(props[1]->bytes)) return std::nullopt;
        return pid;
    }

    bool TakeDestroyed(WindowId window) override {
        if (window == 0 || !x_.Ok()) return false;
        Process();
        return destroyed_.erase(window) != 0;
    }

    void WaitForChange(const std::vector<WindowId>& windows, int timeoutMs) override {
        if (!x_.Ok()) return;
        for (WindowId window : windows) WindowTitle(window);  // cached and watched
        // A change learnt while the step read, or a destruction of a window it looks at, is
        // news the Watcher has not seen yet.
        const auto destroyed = [&](WindowId w) { return destroyed_.count(w) != 0; };
        const auto news = [&] {
            return changed_ || std::any_of(windows.begin(), windows.end(), destroyed);
        };
        if (blind_) timeoutMs = timeoutMs < 0 ? kBlindPollMs : std::min(timeoutMs, kBlindPollMs);
        const PollDeadline deadline(timeoutMs);
        for (Process(); !news(); Process()) {
            xcb_flush(x_.Raw());
            const std::optional<int> wait = deadline.Next();
            if (!wait) return;
            pollfd fds[2] = {{xcb_get_file_descriptor(x_.Raw()), POLLIN, 0},
                             {wake_.Fd(), POLLIN, 0}};
            if (poll(fds, 2, *wait) < 0) return;
            if (fds[1].revents != 0) {
                wake_.Take();
                return;
            }
            if (fds[0].revents & (POLLERR | POLLHUP)) return;
        }
        // The window mapped last gets its grace (new_window_settle.h).
        SettleNewWindow(wake_, mappedAt_);
    }

    void Wake() override { wake_.Signal(); }

  private:
    // Reads the notifications, then finds out whether an EWMH manager runs when that is not
    // known (at the start, and after a manager came or went). Without one the focus is
    // followed; with one its word is taken and the focus events are given up.
    void Refresh() {
        Process();
        if (ewmh_) return;
        const std::optional<xcb_window_t> check = x_.EwmhCheckWindow();
        ewmh_ = check.has_value();
        activeKnown_ = false;
        // Its destruction tells that the manager has gone.
        if (check) masks_.Add(*check, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        checkWindow_ = check.value_or(XCB_NONE);
        if (*ewmh_) {
            follow_.Stop();
        } else if (!follow_.On()) {
            follow_.Start();
            focus_ = XCB_NONE;  // the tree may have changed while the manager ran
        }
        xcb_flush(x_.Raw());
    }

    // The top-level window of the focus, without a manager. The focus moving away from it is
    // reported to a child of the root that FocusFollow watches, and the focus moving away from
    // None, PointerRoot or the root is reported to the root, so the Watcher waits for events in
    // every case but one: a focus whose walk up does not end at this screen's root (a window
    // of another screen, or one destroyed during the walk), which nothing selected here hears
    // leave. There the Watcher polls (blind_).
    WindowId FocusedTopLevel() {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr);
        if (focus == nullptr) return 0;
        const xcb_window_t window = focus->focus;
        std::free(focus);
        if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == x_.Root()) {
            return 0;
        }
        // The walk up costs round trips; the same focus window has the same top-level window.
        if (window != focus_) {
            focusTop_ = x_.TopLevel(window, &focusRootChild_);
            // A failed walk is not kept: the next read walks again.
            focus_ = focusTop_ != 0 ? window : XCB_NONE;
        }
        if (focusRootChild_ == XCB_NONE) {
            blind_ = true;
        } else if (follow_.Learn(focusRootChild_)) {
            // Not watched until now (its CreateNotify is still on its way): the focus may have
            // left it unheard since the read, so the Watcher reads again at once.
            changed_ = true;
        }
        return focusTop_;
    }

    // Stops listening to the windows whose titles were kept, and forgets them.
    void Forget() {
        for (const auto& [window, title] : titles_) {
            // The manager's check window still tells of its destruction.
            const std::uint32_t keep = window == checkWindow_ ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
            masks_.Remove(window, kTitleBits & ~keep);
        }
        titles_.clear();
    }

    // Reads the notifications that have arrived and drops what they make stale; changed_ is set
    // when something the Watcher looks at may have changed. Errors of requests about windows
    // that vanished meanwhile are dropped here too.
    void Process() {
        if (xcb_connection_has_error(x_.Raw())) {
            changed_ = true;
            return;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_.Raw())) {
            changed_ |= follow_.Handle(event);
            switch (event->response_type & 0x7F) {
                case XCB_PROPERTY_NOTIFY: {
                    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    const Atoms& atom = x_.Atom();
                    if (notify->window == x_.Root()) {
                        if (notify->atom == atom.netActiveWindow) {
                            activeKnown_ = false;
                            changed_ = true;
                        } else if (notify->atom == atom.netSupportingWmCheck ||
                                   notify->atom == atom.netSupported) {
                            ewmh_.reset();
                            changed_ = true;
                        }
                    } else if (notify->atom == atom.netWmName || notify->atom == XCB_ATOM_WM_NAME) {
                        changed_ |= titles_.erase(notify->window) != 0;
                    }
                    break;
                }
                case XCB_DESTROY_NOTIFY:
                    Destroyed(*reinterpret_cast<xcb_destroy_notify_event_t*>(event));
                    break;
                case XCB_MAP_NOTIFY:
                    // The root's report of a new top-level window, or of a manager's frame.
                    if (reinterpret_cast<xcb_map_notify_event_t*>(event)->event == x_.Root()) {
                        mappedAt_ = std::chrono::steady_clock::now();
                    }
                    break;
                case XCB_REPARENT_NOTIFY:
                    focus_ = XCB_NONE;  // the focus window may have moved to another top-level
                    break;
                default:
                    break;
            }
            std::free(event);
        }
    }

    void Destroyed(const xcb_destroy_notify_event_t& notify) {
        masks_.Gone(notify.window);
        // The focus window may be a child, whose destruction is not reported: any destruction
        // may have taken it, and its id may come back in another window.
        focus_ = XCB_NONE;
        // A child of the root that is watched for itself too is reported twice, to itself first
        // and then to the root (SubstructureNotify). Only its own report counts, so that a late
        // second one cannot be taken for the end of a window that has since got the id.
        if (notify.event != notify.window) return;
        changed_ |= titles_.erase(notify.window) != 0;
        if (destroyed_.size() >= kMaxCachedTitles) destroyed_.clear();
        destroyed_.insert(notify.window);
        if (notify.window == checkWindow_) {
            ewmh_.reset();
            checkWindow_ = XCB_NONE;
            changed_ = true;
        }
    }

    XConnection x_;
    EventMasks masks_;
    FocusFollow follow_;        // without a manager
    WakeEvent wake_;            // what Wake signals
    std::optional<bool> ewmh_;  // an EWMH manager answers; unknown until asked
    xcb_window_t checkWindow_ = XCB_NONE;
    bool activeKnown_ = false;
    WindowId active_ = 0;
    xcb_window_t focus_ = XCB_NONE;           // last focus window seen without a manager
    WindowId focusTop_ = 0;                   // and its top-level window
    xcb_window_t focusRootChild_ = XCB_NONE;  // and the child of the root that holds it
    bool changed_ = false;  // something changed since the Watcher's step began (Watching)
    bool blind_ = false;    // the focus sits where its next move is not reported
    std::chrono::steady_clock::time_point mappedAt_;  // the root's last MapNotify
    std::map<WindowId, std::string> titles_;
    std::set<WindowId> destroyed_;  // destroyed since TakeDestroyed last asked about them
};

}  // namespace

std::unique_ptr<WindowSource> NewWindowSource(const char* display) {
    return std::make_unique<X11WindowSource>(display);
}

}  // namespace kazelo::x11
