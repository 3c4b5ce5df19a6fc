/*
 * Talks to the GNOME Shell extension over the session bus in two ways. Blocking calls wait for a
 * reply and fold failures into nullopt, false or an Answer. Signals travel the other way: Process
 * runs their handlers, which only set flags, and TakeChanged and TakeSearchKey read and clear
 * those flags. A caller therefore subscribes first, then polls Fd for PollEvents, runs Process and
 * takes the flags. QueryExtension stands apart: it opens its own connections, probes the bridge
 * and, unless served, asks the shell itself for the version and the extension's state.
 */
#include "bridge.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstdlib>

namespace kazelo::gnome {

namespace {

constexpr char kPath[] = "/org/kazelo/Bridge";
constexpr char kInterface[] = "org.kazelo.Bridge1";

// Frees what sd-bus handed out when the scope ends.
struct Reply {
    // Strings read from a message point into it, so they must be copied before the Reply goes out
    // of scope.
    sd_bus_message* message = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Reply() {
        sd_bus_message_unref(message);
        sd_bus_error_free(&error);
    }
};

}  // namespace

std::unique_ptr<Bridge> Bridge::Open() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return nullptr;
    // Set once here; it covers the later calls, since sd_bus_call_method takes no timeout of its
    // own.
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    return std::unique_ptr<Bridge>(new Bridge(bus));
}

Bridge::Bridge(sd_bus* bus) : bus_(bus) {}

Bridge::~Bridge() {
    // The slots go before the bus they are registered on, because their handlers hold `this`.
    // Unref of a slot that was never made, still null, does nothing.
    sd_bus_slot_unref(changedSlot_);
    sd_bus_slot_unref(ownerSlot_);
    sd_bus_slot_unref(searchSlot_);
    sd_bus_flush_close_unref(bus_);
}

bool Bridge::Present() {
    Reply r;
    // sd-bus writes a "b" value as an int, so a C++ bool here would be overrun. The same holds for
    // the other flags read below.
    int has = 0;
    // The question goes to the bus daemon, not to the extension, so a program the bridge refuses
    // still gets a true answer.
    return sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner", &r.error, &r.message, "s",
                              kBridgeName) >= 0 &&
           sd_bus_message_read(r.message, "b", &has) >= 0 && has != 0;
}

Bridge::Answer Bridge::Probe(std::string* why) {
    Reply r;
    if (sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Focus", &r.error, &r.message,
                           "") >= 0) {
        // Any reply will do: the window data in it is not read.
        return Answer::Served;
    }
    // Only this error name means a refusal. A timeout, a missing name or any other error ends as
    // Silent.
    if (sd_bus_error_has_name(&r.error, kAccessDenied)) {
        if (why != nullptr) *why = r.error.message != nullptr ? r.error.message : "";
        return Answer::Refused;
    }
    return Answer::Silent;
}

std::optional<Focus> Bridge::FocusedWindow() {
    Reply r;
    Focus focus;
    const char* title = nullptr;
    if (sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Focus", &r.error, &r.message,
                           "") < 0 ||
        sd_bus_message_read(r.message, "uus", &focus.id, &focus.pid, &title) < 0) {
        // This means no usable answer; a desktop without a focused window is an answer, with id 0.
        return std::nullopt;
    }
    focus.title = title != nullptr ? title : "";
    return focus;
}

std::optional<std::string> Bridge::Title(std::uint32_t id) {
    Reply r;
    int exists = 0;
    const char* title = nullptr;
    if (sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Title", &r.error, &r.message, "u",
                           id) < 0 ||
        sd_bus_message_read(r.message, "bs", &exists, &title) < 0 || exists == 0) {
        // A failed call and a missing window look the same to the caller, but an existing window
        // with an empty title gives an empty string.
        return std::nullopt;
    }
    return std::string(title != nullptr ? title : "");
}

std::optional<std::string> Bridge::Identity(std::uint32_t id) {
    Reply r;
    int exists = 0;
    const char* identity = nullptr;
    if (sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Identity", &r.error, &r.message,
                           "u", id) < 0 ||
        sd_bus_message_read(r.message, "bs", &exists, &identity) < 0 || exists == 0) {
        return std::nullopt;
    }
    return std::string(identity != nullptr ? identity : "");
}

bool Bridge::Activate(std::uint32_t id) {
    Reply r;
    int done = 0;
    return sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Activate", &r.error,
                              &r.message, "u", id) >= 0 &&
           sd_bus_message_read(r.message, "b", &done) >= 0 && done != 0;
}

bool Bridge::ActivatePid(std::uint32_t pid) {
    Reply r;
    int done = 0;
    return sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "ActivatePid", &r.error,
                              &r.message, "u", pid) >= 0 &&
           sd_bus_message_read(r.message, "b", &done) >= 0 && done != 0;
}

void Bridge::KeepAbove(std::uint32_t pid) {
    Reply r;
    // The outcome is dropped, yet the call still waits for the reply or the timeout.
    sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "KeepAbove", &r.error, &r.message, "u",
                       pid);
}

void Bridge::Key(std::uint32_t code, bool down) {
    Reply r;
    // Waiting for each reply keeps key events in order: a key down is answered, or has timed out,
    // before the next event is sent.
    sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "Key", &r.error, &r.message, "ub",
                       code, static_cast<int>(down));
}

namespace {

int OnSignal(sd_bus_message*, void* self, sd_bus_error*) {
    static_cast<Bridge*>(self)->MarkChanged();
    // 0 lets sd-bus go on to other handlers of the same message. Several signals before one
    // TakeChanged merge into a single change.
    return 0;
}

}  // namespace

void Bridge::Subscribe() {
    // A repeated call must not add a second match or overwrite the slot pointer, which would leak
    // the first slot.
    if (changedSlot_ != nullptr) return;
    // By path and interface, not by sender: the signal comes from the shell's unique name.
    sd_bus_match_signal(bus_, &changedSlot_, nullptr, kPath, kInterface, "Changed", &OnSignal,
                        this);
    // The extension enabled or disabled (or the shell restarted) changes everything.
    const std::string owner = std::string("type='signal',sender='org.freedesktop.DBus',") +
                              "member='NameOwnerChanged',arg0='" + kBridgeName + "'";
    sd_bus_add_match(bus_, &ownerSlot_, owner.c_str(), &OnSignal, this);
}

std::optional<bool> Bridge::HoldSearchKey() {
    // The match is added before the key is requested, so that a press right after the grant is not
    // lost. It is added once, and the request below can be repeated.
    if (searchSlot_ == nullptr) {
        sd_bus_match_signal(
            bus_, &searchSlot_, nullptr, kPath, kInterface, "SearchKey",
            [](sd_bus_message*, void* self, sd_bus_error*) {
                // The lambda sits inside a member function and so may set the private flag, where
                // OnSignal has to go through MarkChanged.
                static_cast<Bridge*>(self)->searchKey_ = true;
                return 0;
            },
            this);
    }
    Reply r;
    int held = 0;
    if (sd_bus_call_method(bus_, kBridgeName, kPath, kInterface, "HoldSearchKey", &r.error,
                           &r.message, "") < 0 ||
        sd_bus_message_read(r.message, "b", &held) < 0) {
        return std::nullopt;
    }
    return held != 0;
}

bool Bridge::TakeSearchKey() {
    const bool pressed = searchKey_;
    searchKey_ = false;
    return pressed;
}

bool Bridge::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

int Bridge::Fd() {
    return sd_bus_get_fd(bus_);
}

short Bridge::PollEvents() {
    const int events = sd_bus_get_events(bus_);
    // A negative error cast to short would ask poll for stray events. With POLLIN the caller still
    // waits sensibly, and Process reports a broken connection.
    return static_cast<short>(events < 0 ? POLLIN : events);
}

bool Bridge::Process() {
    int r;
    // One sd_bus_process call handles at most one message, so the loop runs until 0 (nothing left)
    // or an error. This is where the signal handlers run.
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    return r >= 0;
}

namespace {

// "43.9": org.gnome.Shell's ShellVersion, or the same property of its Extensions interface;
// empty when neither answers.
std::string ShellVersion(sd_bus* bus) {
    for (const char* interface : {"org.gnome.Shell", "org.gnome.Shell.Extensions"}) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        char* version = nullptr;
        const int r = sd_bus_get_property_string(bus, "org.gnome.Shell", "/org/gnome/Shell",
                                                 interface, "ShellVersion", &error, &version);
        sd_bus_error_free(&error);
        if (r >= 0 && version != nullptr) {
            std::string result(version);
            // sd-bus allocates the string for the caller, so it is freed on both paths; free
            // accepts null.
            free(version);
            return result;
        }
        free(version);
    }
    return {};
}

// Reads GetExtensionInfo's dictionary (a{sv}) into the report: no entry at all, Unknown; the
// shell's ExtensionState 3 (ERROR, with its message) and 4 (OUT_OF_DATE) as such; 1 (enabled)
// as Running; any other as Disabled. The shell sends numbers as doubles.
ExtensionState ReadInfo(sd_bus_message* m, std::string* error) {
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return ExtensionState::Unknown;
    // Tells an empty dictionary (Unknown) from one with entries but no usable state, where `state`
    // stays 0 and the result is Disabled.
    bool any = false;
    double state = 0;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        any = true;
        const char* key = nullptr;
        const char* contents = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0 ||
            sd_bus_message_peek_type(m, nullptr, &contents) < 0) {
            break;
        }
        const std::string name = key != nullptr ? key : "";
        const std::string type = contents != nullptr ? contents : "";
        if (name == "state" && type == "d") {
            sd_bus_message_read(m, "v", "d", &state);
        } else if (name == "error" && type == "s") {
            const char* text = nullptr;
            sd_bus_message_read(m, "v", "s", &text);
            *error = text != nullptr ? text : "";
        } else if (sd_bus_message_skip(m, "v") < 0) {
            break;
        }
        sd_bus_message_exit_container(m);
    }
    if (!any) return ExtensionState::Unknown;
    if (state == 1) return ExtensionState::Running;
    if (state == 3) return ExtensionState::Error;
    if (state == 4) return ExtensionState::OutOfDate;
    return ExtensionState::Disabled;
}

}  // namespace

ExtensionReport QueryExtension() {
    ExtensionReport report;
    auto bridge = Bridge::Open();
    // The report still holds its default state, NoShell.
    if (!bridge) return report;
    switch (bridge->Probe(&report.error)) {
        case Bridge::Answer::Served:
            report.state = ExtensionState::Running;
            // A served Kazelo needs no advice, so shellVersion and uuid stay empty in this case.
            return report;
        case Bridge::Answer::Refused:
            report.state = ExtensionState::Refused;
            // Goes on to fill in the version and uuid, since the refusal text names the extension.
            break;
        case Bridge::Answer::Silent:
            break;
    }
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return report;
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    report.shellVersion = ShellVersion(bus);
    // Must come before GetExtensionInfo, which is asked about this uuid. An empty version gives
    // major 0 and so the module extension.
    report.uuid = UuidForShell(ShellMajor(report.shellVersion));
    // A refusing bridge is up and running, so the shell's view of it would overwrite Refused. If
    // the call below fails, the state stays NoShell.
    if (report.state != ExtensionState::Refused) {
        Reply r;
        if (sd_bus_call_method(bus, "org.gnome.Shell", "/org/gnome/Shell",
                               "org.gnome.Shell.Extensions", "GetExtensionInfo", &r.error,
                               &r.message, "s", report.uuid.c_str()) >= 0) {
            report.state = ReadInfo(r.message, &report.error);
        }
    }
    sd_bus_flush_close_unref(bus);
    return report;
}

}  // namespace kazelo::gnome
