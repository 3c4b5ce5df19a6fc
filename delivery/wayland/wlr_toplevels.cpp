// Toplevels through wlr-foreign-toplevel-management: every toplevel is a handle object that
// reports its title, app_id and state, each change closed by "done".
#include <wayland-client.h>

#include <algorithm>
#include <map>

#include "desktop.h"
#include "toplevels.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace kazelo::wayland {

namespace {

// Stands for every event Kazelo does not need (each must have a handler).
constexpr auto kIgnore = [](auto...) {};

// Events land in a Handle's next fields, OnDone copies them to the current ones, and the queries
// read only the current ones. A half-delivered change, such as a new title whose state has not
// come yet, therefore never shows.
class WlrToplevels : public Toplevels {
  public:
    WlrToplevels(Desktop& desktop, zwlr_foreign_toplevel_manager_v1* manager, OwnWindows own)
        : desktop_(desktop), manager_(manager), own_(std::move(own)), ids_(own_.id) {
        // libwayland keeps the pointer to a listener and does not copy it, hence the static
        // storage.
        static const zwlr_foreign_toplevel_manager_v1_listener listener = {
            .toplevel = &OnToplevel,
            .finished = &OnFinished,
        };
        zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
    }

    ~WlrToplevels() override {
        for (auto& [proxy, handle] : handles_) zwlr_foreign_toplevel_handle_v1_destroy(proxy);
        // OnFinished has already destroyed the manager when manager_ is null, so no request may go
        // out on it.
        if (manager_ != nullptr) zwlr_foreign_toplevel_manager_v1_stop(manager_);
    }

    // Kazelo's own toplevel is answered with own_.id() rather than its counter id; 0 means that no
    // toplevel is activated.
    WindowId Active() override {
        for (auto& [proxy, handle] : handles_) {
            if (handle.activated) return IdOf(handle);
        }
        return 0;
    }

    std::string Title(WindowId window) override {
        const Handle* handle = Find(window);
        return handle == nullptr ? std::string() : handle->title;
    }

    std::string AppId(WindowId window) override {
        const Handle* handle = Find(window);
        return handle == nullptr ? std::string() : handle->appId;
    }

    bool IsActive(WindowId window) override {
        const Handle* handle = Find(window);
        return handle != nullptr && handle->activated;
    }

    void Activate(WindowId window) override {
        for (auto& [proxy, handle] : handles_) {
            // The activate request needs a seat; without one, or without a matching handle,
            // nothing is sent.
            if (handle.id == window && desktop_.Seat() != nullptr) {
                zwlr_foreign_toplevel_handle_v1_activate(proxy, desktop_.Seat());
                return;
            }
        }
    }

  private:
    struct Handle {
        WindowId id = 0;
        // What "done" made current, and what has come since.
        std::string title, appId;
        bool activated = false;
        std::string nextTitle, nextAppId;
        bool nextActivated = false;
    };

    // Compares the current app_id, so a toplevel counts as Kazelo's own only from the "done" that
    // delivers it.
    bool IsOwn(const Handle& handle) const { return handle.appId == own_.appId; }
    WindowId IdOf(const Handle& handle) const { return IsOwn(handle) ? own_.id() : handle.id; }

    // Kazelo's own id is matched by app_id, every other id by the handle's number. The pointer
    // stays good until OnClosed erases the entry, since map nodes do not move.
    const Handle* Find(WindowId window) const {
        if (window == 0) return nullptr;
        const bool own = window == own_.id();
        for (const auto& [proxy, handle] : handles_) {
            if (own ? IsOwn(handle) : handle.id == window) return &handle;
        }
        return nullptr;
    }

    static WlrToplevels* Self(void* data) { return static_cast<WlrToplevels*>(data); }

    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* proxy) {
        static const zwlr_foreign_toplevel_handle_v1_listener listener = {
            .title = &OnTitle,
            .app_id = &OnAppId,
            .output_enter = kIgnore,
            .output_leave = kIgnore,
            .state = &OnState,
            .done = &OnDone,
            .closed = &OnClosed,
            .parent = kIgnore,
        };
        WlrToplevels* self = Self(data);
        // Creates the map entry, with its id, before any event of the handle can look it up.
        self->handles_[proxy].id = self->ids_.Next();
        // The listener must be set within this handler: the handle's first events follow at once,
        // and libwayland drops events for a proxy that has no listener.
        zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &listener, self);
        self->desktop_.NoteNewWindow();
    }

    static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
        Self(data)->manager_ = nullptr;
    }

    static void OnTitle(void* data, zwlr_foreign_toplevel_handle_v1* proxy, const char* title) {
        // The text belongs to the event and is gone after the handler, so it is copied.
        Self(data)->handles_[proxy].nextTitle = title;
    }

    static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* proxy, const char* appId) {
        Self(data)->handles_[proxy].nextAppId = appId;
    }

    static void OnState(void* data, zwlr_foreign_toplevel_handle_v1* proxy, wl_array* states) {
        bool activated = false;
        const auto* begin = static_cast<const std::uint32_t*>(states->data);
        // The array's size is in bytes: 8 bytes are two states. Each event carries the whole set,
        // so a set without "activated" clears the flag.
        const auto* end = begin + states->size / sizeof(std::uint32_t);
        activated =
            std::find(
                begin, end,
                static_cast<std::uint32_t>(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)) != end;
        Self(data)->handles_[proxy].nextActivated = activated;
    }

    static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
        Handle& handle = Self(data)->handles_[proxy];
        // Copied, not moved: a later batch may hold only what changed. If just a new title comes,
        // nextAppId must still have the earlier app_id for this "done".
        handle.title = handle.nextTitle;
        handle.appId = handle.nextAppId;
        handle.activated = handle.nextActivated;
        Self(data)->desktop_.NoteChange();
    }

    // A closed toplevel's id is never used again: a fixed target that closes stays lost.
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
        // The entry goes first, so that the map never holds a destroyed proxy, and NoteChange
        // comes last, when Find no longer sees the toplevel.
        Self(data)->handles_.erase(proxy);
        zwlr_foreign_toplevel_handle_v1_destroy(proxy);
        Self(data)->desktop_.NoteChange();
    }

    Desktop& desktop_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    // Must stay declared before ids_, which is initialized from own_.id; members are initialized
    // in the order of declaration.
    OwnWindows own_;
    IdCounter ids_;
    std::map<zwlr_foreign_toplevel_handle_v1*, Handle> handles_;
};

}  // namespace

// Gives nullptr when Bind yields no manager. Version 3 is the one that brought the parent event,
// which the handle listener therefore covers.
std::unique_ptr<Toplevels> NewWlrToplevels(Desktop& desktop, OwnWindows own) {
    auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(desktop.Bind(
        "zwlr_foreign_toplevel_manager_v1", &zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (manager == nullptr) return nullptr;
    return std::make_unique<WlrToplevels>(desktop, manager, std::move(own));
}

}  // namespace kazelo::wayland
