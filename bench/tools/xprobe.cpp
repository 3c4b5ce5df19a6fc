// kazelo_xprobe: the bench's ruler. It takes its times from what the X server reports (events
// as they arrive, the server's own record of requests), never from a polling loop, so that a
// figure is not rounded up to a poll interval.
//
//   launch <program> [args]   starts the program; prints "pid P", then "map MS" once its first
//                             window is visible (the window and its frame mapped) and "paint MS"
//                             at the first drawing into it, both from the start; stays until the
//                             program ends ("exit STATUS")
//   close <window>            closes the window as the window manager's close does (or with
//                             WM_DELETE_WINDOW when there is none); prints "close MS" once the
//                             window's process has exited
//   activate <window>         activates the window as a pager does; prints "sent US" (monotonic
//                             microseconds) when it asked, and "active US" when the root's
//                             _NET_ACTIVE_WINDOW names the window (without a window manager: when
//                             the window holds the input focus); "already" and status 3 when it
//                             is the active window already
//   click <gap ms> <x> <y>... real clicks (XTest, as xdotool makes them) at the points, each
//                             press and release together, <gap> between clicks
//   stamp <prefix>            copies standard input to standard output and appends " @US" to
//                             every line that starts with the prefix, when it arrives
//   count <seconds> <pid>     requests and replies (round trips) of the process's connections
//   watch <seconds> <window> <answers>
//                             timestamps (server milliseconds) the pointer's clicks, the title
//                             changes of <window> and the texts handed over the clipboard; ends
//                             after <answers> texts and a modified title ("*") were seen
#include "xprobe.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>

namespace xprobe {

std::int64_t NowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

Display::Display() {
    int screen = 0;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xprobe: no X display\n");
        std::exit(2);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root = it.data->root;
}

Display::~Display() {
    xcb_disconnect(c);
}

xcb_atom_t Display::Atom(const char* name) const {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

std::string Display::AtomName(xcb_atom_t atom) const {
    auto* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (reply == nullptr) return {};
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

std::uint32_t Display::Card32(xcb_window_t window, xcb_atom_t property,
                              std::uint32_t fallback) const {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    std::uint32_t value = fallback;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::memcpy(&value, xcb_get_property_value(reply), 4);
    }
    std::free(reply);
    return value;
}

bool Display::HasWindowManager() const {
    return Card32(root, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_NONE) != XCB_NONE;
}

void Display::SelectInput(xcb_window_t window, std::uint32_t mask) const {
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

xcb_generic_event_t* Display::WaitEvent(int timeoutMs) const {
    const std::int64_t deadline = NowUs() + std::int64_t{timeoutMs} * 1000;
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c)) return event;
        if (xcb_connection_has_error(c)) return nullptr;
        xcb_flush(c);
        const std::int64_t left = deadline - NowUs();
        if (left <= 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>((left + 999) / 1000));
    }
}

namespace {

using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

std::string Ms(std::int64_t us) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(us) / 1000.0);
    return text;
}

// A window of the launched program, as far as the server has told us about it.
struct Tracked {
    int pid = -1;              // its _NET_WM_PID, read when it is first mapped
    xcb_window_t frame = 0;    // the window manager's frame, once reparented
    std::int64_t mapped = -1;  // when the window itself was mapped
    std::int64_t frameMapped = -1;
};

}  // namespace

int Launch(int argc, char** argv) {
    if (argc < 1) return 2;
    Display x;
    const auto* damage = xcb_get_extension_data(x.c, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "xprobe: no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(x.c, xcb_damage_query_version(x.c, 1, 1), nullptr));
    // New top-level windows are reported here; each is then watched itself, which still
    // reports its own mapping after a window manager has put it into a frame.
    x.SelectInput(x.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const xcb_atom_t wmPid = x.Atom("_NET_WM_PID");
    // A round trip: the selections are in force before the program starts.
    std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));

    const std::int64_t start = NowUs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("xprobe: exec");
        _exit(127);
    }
    Say("pid " + std::to_string(pid));

    std::map<xcb_window_t, Tracked> windows;
    xcb_window_t shown = XCB_NONE;  // the program's window once visible
    std::int64_t visibleAt = -1;
    const std::int64_t deadline = start + 30'000'000;
    while (NowUs() < deadline) {
        EventPtr event(x.WaitEvent(100), &std::free);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Say("exit " + std::to_string(status));
            return 1;
        }
        if (!event) continue;
        const std::int64_t now = NowUs();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (e->parent != x.root) continue;
            windows[e->window] = Tracked{};
            x.SelectInput(e->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            xcb_damage_create(x.c, xcb_generate_id(x.c), e->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        } else if (type == XCB_REPARENT_NOTIFY) {
            auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event.get());
            if (auto it = windows.find(e->window); it != windows.end() && e->event == e->window) {
                it->second.frame = e->parent == x.root ? XCB_NONE : e->parent;
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            for (auto& [window, tracked] : windows) {
                if (window == e->window && tracked.mapped < 0) {
                    tracked.mapped = now;
                    tracked.pid = static_cast<int>(x.Card32(window, wmPid, 0));
                } else if (tracked.frame == e->window && tracked.frameMapped < 0) {
                    tracked.frameMapped = now;
                }
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            if (e->drawable == shown) {
                Say("paint " + Ms(now - start));
                break;
            }
        }
        if (shown != XCB_NONE) continue;
        for (auto& [window, tracked] : windows) {
            if (tracked.pid != pid || tracked.mapped < 0) continue;
            if (tracked.frame != XCB_NONE && tracked.frameMapped < 0) continue;
            shown = window;
            visibleAt = std::max(tracked.mapped, tracked.frameMapped);
            Say("map " + Ms(visibleAt - start));
            Say("window " + std::to_string(window));
            break;
        }
    }
    if (visibleAt < 0) Say("timeout");
    // The program runs on; we stay its parent until it ends.
    int status = 0;
    waitpid(pid, &status, 0);
    Say("exit " + std::to_string(status));
    return 0;
}

int Close(int argc, char** argv) {
    if (argc < 1) return 2;
    Display x;
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[0], nullptr, 0));
    const int pid = static_cast<int>(x.Card32(window, x.Atom("_NET_WM_PID"), 0));
    const int pidfd = pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (pidfd < 0) {
        std::fprintf(stderr, "xprobe: no process for window %s\n", argv[0]);
        return 2;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    const bool managed = x.HasWindowManager();
    const std::int64_t start = NowUs();
    if (managed) {
        // As wmctrl -c: the manager is asked, and it sends WM_DELETE_WINDOW.
        message.window = window;
        message.type = x.Atom("_NET_CLOSE_WINDOW");
        message.data.data32[1] = 2;  // from a pager: obeyed without a timestamp check
        xcb_send_event(x.c, 0, x.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        message.window = window;
        message.type = x.Atom("WM_PROTOCOLS");
        message.data.data32[0] = x.Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x.c, 0, window, 0, reinterpret_cast<const char*>(&message));
    }
    xcb_flush(x.c);
    pollfd fd{pidfd, POLLIN, 0};
    if (poll(&fd, 1, 10'000) != 1) {
        Say("timeout");
        return 1;
    }
    Say("close " + Ms(NowUs() - start));
    return 0;
}

int Activate(int argc, char** argv) {
    if (argc < 1) return 2;
    Display x;
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[0], nullptr, 0));
    if (!x.HasWindowManager()) {
        // Without a manager the Watcher takes the window with the input focus for the
        // foreground.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        const std::int64_t sent = NowUs();
        xcb_configure_window(x.c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x.c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
        Say("sent " + std::to_string(sent));
        Say("active " + std::to_string(NowUs()));
        return 0;
    }
    const xcb_atom_t active = x.Atom("_NET_ACTIVE_WINDOW");
    x.SelectInput(x.root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    if (x.Card32(x.root, active, 0) == window) {
        Say("already");  // no change to time
        return 3;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = active;
    message.data.data32[0] = 2;  // from a pager
    const std::int64_t sent = NowUs();
    xcb_send_event(x.c, 0, x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x.c);
    const std::int64_t deadline = NowUs() + 5'000'000;
    while (NowUs() < deadline) {
        EventPtr event(x.WaitEvent(100), &std::free);
        if (!event || (event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
        const std::int64_t now = NowUs();
        auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
        if (e->atom == active && x.Card32(x.root, active, 0) == window) {
            Say("sent " + std::to_string(sent));
            Say("active " + std::to_string(now));
            return 0;
        }
    }
    Say("timeout");
    return 1;
}

int Click(int argc, char** argv) {
    if (argc < 3) return 2;
    Display x;
    const int gapMs = std::atoi(argv[0]);
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto px = static_cast<std::int16_t>(std::atoi(argv[i]));
        const auto py = static_cast<std::int16_t>(std::atoi(argv[i + 1]));
        xcb_test_fake_input(x.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root, px, py, 0);
        xcb_test_fake_input(x.c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x.c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // A round trip: the click is in the server before the next one or the pause.
        std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
        if (gapMs > 0) usleep(static_cast<useconds_t>(gapMs) * 1000);
    }
    return 0;
}

int Stamp(int argc, char** argv) {
    const std::string prefix = argc > 0 ? argv[0] : "";
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.starts_with(prefix)) line += " @" + std::to_string(NowUs());
        Say(line);
    }
    return 0;
}

}  // namespace xprobe

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s launch|close|activate|click|stamp|count|watch ...\n",
                     argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    argc -= 2;
    argv += 2;
    if (command == "launch") return xprobe::Launch(argc, argv);
    if (command == "close") return xprobe::Close(argc, argv);
    if (command == "activate") return xprobe::Activate(argc, argv);
    if (command == "stamp") return xprobe::Stamp(argc, argv);
    if (command == "click") return xprobe::Click(argc, argv);
    if (command == "count") return xprobe::Count(argc, argv);
    if (command == "watch") return xprobe::Watch(argc, argv);
    std::fprintf(stderr, "xprobe: unknown command %s\n", command.c_str());
    return 2;
}
