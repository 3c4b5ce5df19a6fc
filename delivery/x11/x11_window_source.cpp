#include "x11_window_source.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "delivery/poll_deadline.h"
#include "x11_connection.h"
#include "x11_title.h"

namespace kazelo::x11 {

namespace {

// Titles of many windows are kept; past this many the cache starts over. The same bound holds
// for the destroyed windows not yet asked about.
constexpr std::size_t kMaxCachedTitles = 64;

// What the Watcher reads is kept, and the X server's notifications say when it is stale: the
// root's PropertyNotify for _NET_ACTIVE_WINDOW and for the manager's check, a window's
// PropertyNotify for its title and its DestroyNotify. So an idle desktop costs no request at
// all, and with an EWMH manager the Watcher sleeps in WaitForChange until something happens.
//
// The X server hands a closed client's id range to the next client that connects, so a new
// window often gets the id of one that was just destroyed. Nothing is kept for an id across its
// window's destruction: DestroyNotify drops the kept title and records the destruction for
// TakeDestroyed, and a title read that finds no window is not kept, so the id's next window is
// read and selected afresh.
class X11WindowSource : public WindowSource {
  public:
    explicit X11WindowSource(const char* display) : x_(display) {
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (!x_.Ok()) return;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x_.Raw(), x_.Root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_.Raw());
    }

    ~X11WindowSource() override {
        if (wake_ >= 0) close(wake_);
    }

    bool Watching() override {
        Process();
        if (!ewmh_) {
            const std::optional<xcb_window_t> check = x_.EwmhCheckWindow();
            ewmh_ = check.has_value();
            activeKnown_ = false;
            // Its destruction tells that the manager has gone.
            if (check) Select(*check, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            checkWindow_ = check.value_or(XCB_NONE);
        }
        return *ewmh_;
    }

    // With an EWMH window manager its _NET_ACTIVE_WINDOW is the foreground window. Without one
    // the window holding the keyboard focus stands for it, taken up to its top-level window;
    // None and PointerRoot mean no foreground window.
    WindowId ForegroundWindow() override {
        if (!x_.Ok()) return 0;
        if (Watching()) {
            if (!activeKnown_) {
                active_ = x_.GetCard32(x_.Root(), x_.Atom().netActiveWindow).value_or(0);
                activeKnown_ = true;
            }
            return active_;
        }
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
            focus_ = window;
            focusTop_ = x_.TopLevel(window);
        }
        return focusTop_;
    }

    std::string WindowTitle(WindowId window) override {
        if (window == 0 || !x_.Ok()) return {};
        Process();
        if (auto it = titles_.find(window); it != titles_.end()) return it->second;
        if (titles_.size() >= kMaxCachedTitles) Forget();
        // Told of changes first, then read: no change can fall in between.
        Select(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        bool gone = false;
        auto names =
            x_.GetMany({{window, x_.Atom().netWmName}, {window, XCB_ATOM_WM_NAME}}, &gone);
        // A window that no longer exists sends no DestroyNotify to forget it by.
        if (gone) return {};
        std::string title;
        if (names[0]) {
            title = TitleToCp932(names[0]->bytes, true);
        } else if (names[1]) {
            title = TitleToCp932(names[1]->bytes, false);
        }
        titles_[window] = title;
        return title;
    }

    bool TakeDestroyed(WindowId window) override {
        if (window == 0 || !x_.Ok()) return false;
        Process();
        return destroyed_.erase(window) != 0;
    }

    void WaitForChange(const std::vector<WindowId>& windows, int timeoutMs) override {
        if (!x_.Ok()) return;
        for (WindowId window : windows) WindowTitle(window);  // cached and watched
        // A destruction learnt while reading is news the Watcher has not seen yet.
        const auto destroyed = [&](WindowId w) { return destroyed_.count(w) != 0; };
        if (std::any_of(windows.begin(), windows.end(), destroyed)) return;
        const PollDeadline deadline(timeoutMs);
        while (!Process()) {
            xcb_flush(x_.Raw());
            const std::optional<int> wait = deadline.Next();
            if (!wait) return;
            pollfd fds[2] = {{xcb_get_file_descriptor(x_.Raw()), POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(fds, wake_ >= 0 ? 2 : 1, *wait) < 0) return;
            if (fds[1].revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] ssize_t n = read(wake_, &count, sizeof count);
                return;
            }
            if (fds[0].revents & (POLLERR | POLLHUP)) return;
        }
    }

    void Wake() override {
        const std::uint64_t one = 1;
        if (wake_ >= 0) [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
    }

  private:
    void Select(xcb_window_t window, std::uint32_t mask) {
        xcb_change_window_attributes(x_.Raw(), window, XCB_CW_EVENT_MASK, &mask);
    }

    // Stops listening to the windows whose titles were kept, and forgets them.
    void Forget() {
        const std::uint32_t none = 0;
        for (const auto& [window, title] : titles_) {
            if (window != checkWindow_) {
                xcb_change_window_attributes(x_.Raw(), window, XCB_CW_EVENT_MASK, &none);
            }
        }
        titles_.clear();
    }

    // Reads the notifications that have arrived and drops what they make stale. Returns true
    // when something the Watcher looks at may have changed. Errors of requests about windows
    // that vanished meanwhile are dropped here too.
    bool Process() {
        if (xcb_connection_has_error(x_.Raw())) return true;
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_.Raw())) {
            switch (event->response_type & 0x7F) {
                case XCB_PROPERTY_NOTIFY: {
                    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    const Atoms& atom = x_.Atom();
                    if (notify->window == x_.Root()) {
                        if (notify->atom == atom.netActiveWindow) {
                            activeKnown_ = false;
                            changed = true;
                        } else if (notify->atom == atom.netSupportingWmCheck ||
                                   notify->atom == atom.netSupported) {
                            ewmh_.reset();
                            changed = true;
                        }
                    } else if (notify->atom == atom.netWmName || notify->atom == XCB_ATOM_WM_NAME) {
                        changed |= titles_.erase(notify->window) != 0;
                    }
                    break;
                }
                case XCB_DESTROY_NOTIFY: {
                    auto* notify = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
                    changed |= titles_.erase(notify->window) != 0;
                    if (destroyed_.size() >= kMaxCachedTitles) destroyed_.clear();
                    destroyed_.insert(notify->window);
                    if (notify->window == checkWindow_) {
                        ewmh_.reset();
                        checkWindow_ = XCB_NONE;
                        changed = true;
                    }
                    // The focus window may be a child, whose destruction is not reported: any
                    // destruction may have taken it, and its id may come back in another window.
                    focus_ = XCB_NONE;
                    break;
                }
                default:
                    break;
            }
            std::free(event);
        }
        return changed;
    }

    XConnection x_;
    int wake_ = -1;  // eventfd that Wake writes to
    std::optional<bool> ewmh_;  // an EWMH manager answers; unknown until asked
    xcb_window_t checkWindow_ = XCB_NONE;
    bool activeKnown_ = false;
    WindowId active_ = 0;
    xcb_window_t focus_ = XCB_NONE;  // last focus window seen without a manager
    WindowId focusTop_ = 0;          // and its top-level window
    std::map<WindowId, std::string> titles_;
    std::set<WindowId> destroyed_;  // destroyed since TakeDestroyed last asked about them
};

}  // namespace

std::unique_ptr<WindowSource> NewWindowSource(const char* display) {
    return std::make_unique<X11WindowSource>(display);
}

}  // namespace kazelo::x11
