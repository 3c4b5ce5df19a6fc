// Toplevels through KWin's org_kde_plasma_window_management: each window is announced by the
// manager and then reports its title, process and state flags as they change. Kazelo's own
// windows are kept above the others: KWin raises an activated target over everything, and a
// target that covered the palette would take the next click meant for it.
#include <unistd.h>
#include <wayland-client.h>

#include <map>

#include "desktop.h"
#include "plasma-window-management-client-protocol.h"
#include "toplevels.h"

namespace kazelo::wayland {

namespace {

// Stands for every event Kazelo does not need (each must have a handler).
// The listeners are value-initialised and filled by name: newer protocol files add events
// beyond version 16, which Kazelo binds, so those never come and any version of the files builds.
constexpr auto kIgnore = [](auto...) {};

// Mirrors KWin's windows in windows_. Watch adds an entry when a window is announced, the handlers
// fill it in as events are dispatched, and OnUnmapped removes it. The query methods only read this
// record, so their answers are as fresh as the last Pump. All windows of this process are reported
// under the single id that own_ supplies, while the others carry ids from ids_.
class KdeToplevels : public Toplevels {
  public:
    // The parameter `own` is moved from first, so ids_ has to take its function from own_. That
    // works because own_ is declared before ids_ and members are initialised in that order.
    KdeToplevels(Desktop& desktop, org_kde_plasma_window_management* manager, OwnWindows own)
        : desktop_(desktop), manager_(manager), own_(std::move(own)), ids_(own_.id) {
        static const org_kde_plasma_window_management_listener listener = [] {
            org_kde_plasma_window_management_listener l{};
            l.show_desktop_changed = kIgnore;
            l.window = &OnWindow;
            l.stacking_order_changed = kIgnore;
            l.stacking_order_uuid_changed = kIgnore;
            l.window_with_uuid = &OnWindowWithUuid;
            return l;
        }();
        org_kde_plasma_window_management_add_listener(manager_, &listener, this);
    }

    // The proxies belong to the connection of desktop_, so this object must be destroyed before
    // the Desktop is.
    ~KdeToplevels() override {
        for (auto& [proxy, window] : windows_) org_kde_plasma_window_destroy(proxy);
        org_kde_plasma_window_management_destroy(manager_);
    }

    // Returns 0 when no mapped window has the active flag, for example while nothing has focus.
    WindowId Active() override {
        for (auto& [proxy, window] : windows_) {
            if (window.mapped && (window.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE)) {
                return IdOf(window);
            }
        }
        return 0;
    }

    // Empty for an unknown window and also for one whose title has not arrived yet.
    std::string Title(WindowId window) override {
        const Window* found = Find(window);
        return found == nullptr ? std::string() : found->title;
    }

    std::string AppId(WindowId window) override {
        const Window* found = Find(window);
        return found == nullptr ? std::string() : found->appId;
    }

    // 0 means either that the window is unknown or that KWin has not reported its process yet.
    std::uint32_t Pid(WindowId window) override {
        const Window* found = Find(window);
        return found == nullptr ? 0 : found->pid;
    }

    bool IsActive(WindowId window) override {
        const Window* found = Find(window);
        return found != nullptr && (found->flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    }

    void Activate(WindowId window) override {
        for (auto& [proxy, found] : windows_) {
            if (found.id == window) {
                // The first argument selects the bits to change and the second gives their new
                // values, so only the active bit is touched. The request is queued and goes out at
                // the latest with the next flush, such as the one in Pump; the result shows up
                // later through OnState.
                org_kde_plasma_window_set_state(proxy,
                                                ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                                ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
                return;
            }
        }
    }

  private:
    struct Window {
        WindowId id = 0;
        std::string title;
        std::string appId;
        std::uint32_t pid = 0;
        std::uint32_t flags = 0;
        bool mapped = false;     // its initial state has arrived
        bool keptAbove = false;  // asked to stay above (Kazelo's own)
    };

    // Once KWin has told a window's process and state: Kazelo's own stay above.
    void KeepOwnAbove(org_kde_plasma_window* proxy, Window& window) {
        // Called from both OnPid and OnInitialState, so the order of those events does not matter.
        // If the pid comes first, mapped is still false and nothing is sent; the initial state
        // then completes the pair and the request goes out. keptAbove makes sure it is sent once
        // per window.
        if (!window.mapped || window.keptAbove || !IsOwn(window)) return;
        window.keptAbove = true;
        org_kde_plasma_window_set_state(proxy, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_ABOVE,
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_ABOVE);
    }

    // KWin names each window's process: Kazelo's windows are those of this process.
    static bool IsOwn(const Window& window) {
        // pid is 0 until OnPid runs, and no process of ours has that id, so a window counts as
        // foreign until its process is known.
        return window.pid == static_cast<std::uint32_t>(getpid());
    }
    WindowId IdOf(const Window& window) const { return IsOwn(window) ? own_.id() : window.id; }

    const Window* Find(WindowId window) const {
        // 0 is the "no window" answer of Active, so it can be passed straight back in and finds
        // nothing.
        if (window == 0) return nullptr;
        const bool own = window == own_.id();
        for (const auto& [proxy, found] : windows_) {
            if (!found.mapped) continue;
            // The shared own id is matched by process, since the entries of Kazelo's windows still
            // hold their separate ids from ids_.
            if (own ? IsOwn(found) : found.id == window) return &found;
        }
        return nullptr;
    }

    static KdeToplevels* Self(void* data) { return static_cast<KdeToplevels*>(data); }

    void Watch(org_kde_plasma_window* proxy) {
        static const org_kde_plasma_window_listener listener = [] {
            org_kde_plasma_window_listener l{};
            l.title_changed = &OnTitle;
            l.app_id_changed = &OnAppId;
            l.state_changed = &OnState;
            l.virtual_desktop_changed = kIgnore;
            l.themed_icon_name_changed = kIgnore;
            l.unmapped = &OnUnmapped;
            l.initial_state = &OnInitialState;
            l.parent_window = kIgnore;
            l.geometry = kIgnore;
            l.icon_changed = kIgnore;
            l.pid_changed = &OnPid;
            l.virtual_desktop_entered = kIgnore;
            l.virtual_desktop_left = kIgnore;
            l.application_menu = kIgnore;
            l.activity_entered = kIgnore;
            l.activity_left = kIgnore;
            l.resource_name_changed = kIgnore;
            return l;
        }();
        // Creates the entry before any event for this window can be handled, so the handlers find
        // it with its id already set.
        windows_[proxy].id = ids_.Next();
        org_kde_plasma_window_add_listener(proxy, &listener, this);
        // The time of a new window is taken at its announcement, before its title or state is
        // known; mapped still hides it from Find and Active until the initial state arrives.
        desktop_.NoteNewWindow();
    }

    static void OnWindow(void* data, org_kde_plasma_window_management* manager,
                         std::uint32_t internalId) {
        Self(data)->Watch(org_kde_plasma_window_management_get_window(manager, internalId));
    }

    static void OnWindowWithUuid(void* data, org_kde_plasma_window_management* manager,
                                 std::uint32_t, const char* uuid) {
        Self(data)->Watch(org_kde_plasma_window_management_get_window_by_uuid(manager, uuid));
    }

    static void OnTitle(void* data, org_kde_plasma_window* proxy, const char* title) {
        Self(data)->windows_[proxy].title = title;
        Self(data)->desktop_.NoteChange();
    }
    static void OnAppId(void* data, org_kde_plasma_window* proxy, const char* appId) {
        // Signals no change, unlike a new title: a waiting thread sees the app id when something
        // else wakes it.
        Self(data)->windows_[proxy].appId = appId;
    }
    static void OnState(void* data, org_kde_plasma_window* proxy, std::uint32_t flags) {
        // Replaces the whole set of flags, so a window that lost focus drops its active bit here.
        Self(data)->windows_[proxy].flags = flags;
        Self(data)->desktop_.NoteChange();
    }
    static void OnPid(void* data, org_kde_plasma_window* proxy, std::uint32_t pid) {
        Window& window = Self(data)->windows_[proxy];
        window.pid = pid;
        Self(data)->KeepOwnAbove(proxy, window);
    }
    static void OnInitialState(void* data, org_kde_plasma_window* proxy) {
        Window& window = Self(data)->windows_[proxy];
        window.mapped = true;
        Self(data)->KeepOwnAbove(proxy, window);
        Self(data)->desktop_.NoteChange();
    }
    static void OnUnmapped(void* data, org_kde_plasma_window* proxy) {
        // The entry goes first because the proxy is its key; once destroyed, the proxy gets no
        // more events that could add it again through windows_[proxy].
        Self(data)->windows_.erase(proxy);
        org_kde_plasma_window_destroy(proxy);
        Self(data)->desktop_.NoteChange();
    }

    Desktop& desktop_;
    org_kde_plasma_window_management* manager_;
    OwnWindows own_;
    IdCounter ids_;
    // Keyed by proxy, which is what each event carries; lookups by WindowId walk the map instead.
    std::map<org_kde_plasma_window*, Window> windows_;
};

}  // namespace

// Returns nullptr when the compositor does not offer this protocol, so callers must check.
// Otherwise the new object owns the manager and destroys it.
std::unique_ptr<Toplevels> NewKdeToplevels(Desktop& desktop, OwnWindows own) {
    auto* manager = static_cast<org_kde_plasma_window_management*>(desktop.Bind(
        "org_kde_plasma_window_management", &org_kde_plasma_window_management_interface, 16));
    if (manager == nullptr) return nullptr;
    return std::make_unique<KdeToplevels>(desktop, manager, std::move(own));
}

}  // namespace kazelo::wayland
