// The subcommands of kazelo_xprobe that read the X server's own record of the protocol (the
// RECORD extension): what a process asks of the server, and when clicks, titles and clipboard
// texts pass through it. Recording adds no proxy between the program and the server, so the
// program runs exactly as it does without us.
#include <poll.h>
#include <xcb/record.h>
#include <xcb/res.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "xprobe.h"

namespace xprobe {

namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t Read16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// One intercepted protocol element: a request (from a client), or a reply, event or error
// (from the server); `time` is the server's millisecond clock when it passed.
struct Element {
    int category;
    std::uint32_t client;  // the client's resource-id base (0 for device events)
    std::uint32_t time;
    const std::uint8_t* bytes;
    std::size_t size;  // what is at hand of it (a long reply may come in parts)
};

// Records the given clients (none: all) for the given ranges until `done` says so or the time is
// up, handing each element to `take`.
class Recorder {
  public:
    Recorder(const Display& x, std::vector<std::uint32_t> clients,
             std::vector<xcb_record_range_t> ranges)
        : x_(x) {
        const auto* ext = xcb_get_extension_data(x_.c, &xcb_record_id);
        if (ext == nullptr || !ext->present) {
            std::fprintf(stderr, "xprobe: no RECORD extension\n");
            std::exit(2);
        }
        std::free(
            xcb_record_query_version_reply(x_.c, xcb_record_query_version(x_.c, 1, 13), nullptr));
        if (clients.empty()) clients.push_back(XCB_RECORD_CS_ALL_CLIENTS);
        context_ = xcb_generate_id(x_.c);
        const std::uint8_t header =
            XCB_RECORD_H_TYPE_FROM_SERVER_TIME | XCB_RECORD_H_TYPE_FROM_CLIENT_TIME;
        xcb_generic_error_t* error = xcb_request_check(
            x_.c, xcb_record_create_context_checked(
                      x_.c, context_, header, static_cast<std::uint32_t>(clients.size()),
                      static_cast<std::uint32_t>(ranges.size()), clients.data(), ranges.data()));
        if (error != nullptr) {
            std::fprintf(stderr, "xprobe: RECORD refused the context (%d)\n", error->error_code);
            std::exit(2);
        }
        // The recorded data comes on a connection of its own, which does nothing else.
        data_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(data_)) std::exit(2);
    }

    ~Recorder() {
        xcb_record_free_context(x_.c, context_);
        xcb_flush(x_.c);
        xcb_disconnect(data_);
    }

    static constexpr int kFromServer = 0, kFromClient = 1, kStartOfData = 4, kEndOfData = 5;

    // Returns false when the time ran out before `done`.
    bool Run(int timeoutMs, const std::function<void(const Element&)>& take,
             const std::function<bool()>& done, const std::function<void()>& started) {
        const auto cookie = xcb_record_enable_context(data_, context_);
        xcb_flush(data_);
        const std::int64_t deadline = NowUs() + std::int64_t{timeoutMs} * 1000;
        bool finished = false, stopping = false;
        while (true) {
            void* raw = nullptr;
            xcb_generic_error_t* error = nullptr;
            const int got = xcb_poll_for_reply(data_, cookie.sequence, &raw, &error);
            std::free(error);
            if (got == 1 && raw == nullptr) break;  // the context was disabled: all is read
            if (got == 1) {
                auto* reply = static_cast<xcb_record_enable_context_reply_t*>(raw);
                if (reply->category == kStartOfData) started();
                Split(reply, take);
                std::free(raw);
                if (reply_end_) break;
                continue;
            }
            if (!stopping && (done() || NowUs() >= deadline)) {
                finished = done();
                // Stopping is asked on the other connection; the data connection then gets
                // what was still buffered and the end.
                xcb_record_disable_context(x_.c, context_);
                xcb_flush(x_.c);
                stopping = true;
            }
            if (xcb_connection_has_error(data_)) break;
            pollfd fd{xcb_get_file_descriptor(data_), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        return finished;
    }

  private:
    // Cuts a block of recorded data into its elements. Each element is led by the server time
    // (both time flags are set); a reply longer than the block goes on in the next blocks.
    void Split(const xcb_record_enable_context_reply_t* reply,
               const std::function<void(const Element&)>& take) {
        if (reply->category == kEndOfData) reply_end_ = true;
        if (reply->category != kFromServer && reply->category != kFromClient) return;
        const std::uint8_t* data = xcb_record_enable_context_data(reply);
        const auto n = static_cast<std::size_t>(xcb_record_enable_context_data_length(reply));
        std::size_t pos = 0;
        if (reply->category == kFromServer) {
            const std::size_t skip = std::min(serverRest_, n);
            pos = skip;
            serverRest_ -= skip;
        }
        while (pos + 4 < n) {
            const std::uint32_t time = Read32(data + pos);
            pos += 4;
            const std::uint8_t* e = data + pos;
            std::size_t size = 32;
            if (reply->category == kFromClient) {
                const std::uint16_t words = Read16(e + 2);
                size = words != 0 ? std::size_t{words} * 4 : std::size_t{Read32(e + 4)} * 4;
            } else if (e[0] == 1 || (e[0] & 0x7f) == 35) {  // a reply, a generic event
                size = 32 + std::size_t{Read32(e + 4)} * 4;
            }
            const std::size_t here = std::min(size, n - pos);
            take(Element{reply->category, reply->xid_base, time, e, here});
            if (reply->category == kFromServer) serverRest_ = size - here;
            pos += here;
        }
    }

    const Display& x_;
    xcb_connection_t* data_ = nullptr;
    xcb_record_context_t context_ = 0;
    std::size_t serverRest_ = 0;
    bool reply_end_ = false;
};

// The resource-id bases of every connection of the process (the X-Resource extension knows
// each client's process).
std::vector<std::uint32_t> ClientsOf(const Display& x, std::uint32_t pid) {
    std::free(xcb_res_query_version_reply(x.c, xcb_res_query_version(x.c, 1, 2), nullptr));
    xcb_res_client_id_spec_t wanted{0, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto* reply =
        xcb_res_query_client_ids_reply(x.c, xcb_res_query_client_ids(x.c, 1, &wanted), nullptr);
    std::vector<std::uint32_t> clients;
    if (reply == nullptr) return clients;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem;
         xcb_res_client_id_value_next(&it)) {
        const xcb_res_client_id_value_t* value = it.data;
        const auto& [id, length] = *value;  // the client and the length of its values
        if ((id.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 && length >= 1 &&
            xcb_res_client_id_value_value(value)[0] == pid) {
            clients.push_back(id.client);
        }
    }
    std::free(reply);
    return clients;
}

xcb_record_range_t NoRange() {
    xcb_record_range_t range;
    std::memset(&range, 0, sizeof range);
    return range;
}

const char* CoreName(int opcode) {
    static const std::map<int, const char*> names = {{2, "ChangeWindowAttributes"},
                                                     {3, "GetWindowAttributes"},
                                                     {14, "GetGeometry"},
                                                     {15, "QueryTree"},
                                                     {16, "InternAtom"},
                                                     {17, "GetAtomName"},
                                                     {18, "ChangeProperty"},
                                                     {20, "GetProperty"},
                                                     {25, "SendEvent"},
                                                     {38, "QueryPointer"},
                                                     {40, "TranslateCoordinates"},
                                                     {43, "GetInputFocus"},
                                                     {53, "CreatePixmap"},
                                                     {55, "CreateGC"},
                                                     {72, "PutImage"}};
    auto it = names.find(opcode);
    return it == names.end() ? nullptr : it->second;
}

}  // namespace

// count <seconds> <pid>: every request of the process's connections over the time, and the
// replies among what the server sent them: each reply is a round trip the program waited for.
int Count(int argc, char** argv) {
    if (argc < 2) return 2;
    Display x;
    const int seconds = std::atoi(argv[0]);
    const auto pid = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const std::vector<std::uint32_t> clients = ClientsOf(x, pid);
    if (clients.empty()) {
        std::fprintf(stderr, "xprobe: process %u has no X connection\n", pid);
        return 1;
    }
    xcb_record_range_t range = NoRange();
    range.core_requests = {1, 127};
    range.core_replies = {1, 127};
    range.ext_requests = {{128, 255}, {0, 0xffff}};
    range.ext_replies = {{128, 255}, {0, 0xffff}};
    Recorder recorder(x, clients, {range});
    long requests = 0, replies = 0;
    std::map<int, long> byOpcode;
    recorder.Run(
        seconds * 1000,
        [&](const Element& e) {
            if (e.category == 1) {
                ++requests;
                ++byOpcode[e.bytes[0]];
            } else if (e.bytes[0] == 1) {
                ++replies;
            }
        },
        [] { return false; }, [] {});
    std::string line = "clients " + std::to_string(clients.size()) + " requests " +
                       std::to_string(requests) + " replies " + std::to_string(replies);
    std::vector<std::pair<long, int>> top;
    for (auto [opcode, n] : byOpcode) top.emplace_back(n, opcode);
    std::sort(top.rbegin(), top.rend());
    if (top.size() > 4) top.resize(4);
    for (auto [n, opcode] : top) {
        const char* name = CoreName(opcode);
        line += " " + (name ? std::string(name) : "op" + std::to_string(opcode)) + "=" +
                std::to_string(n);
    }
    Say(line);
    return 0;
}

// watch <seconds> <window> <answers>: prints, in server milliseconds,
//   "press T" / "release T"   a pointer button (device events, so XTest clicks too)
//   "title T modified|clean"  a new title of <window>, with or without the leading "*"
//   "answer T <target>"       a clipboard text handed to a requestor (the SelectionNotify that
//                             ends a successful conversion to a text target)
// after "ready"; ends with "done" after <answers> answers and a modified title, else "timeout".
int Watch(int argc, char** argv) {
    if (argc < 3) return 2;
    Display x;
    const int seconds = std::atoi(argv[0]);
    const auto window = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 0));
    const int wanted = std::atoi(argv[2]);
    const std::set<xcb_atom_t> titles = {x.Atom("_NET_WM_NAME"), XCB_ATOM_WM_NAME};
    const xcb_atom_t clipboard = x.Atom("CLIPBOARD");
    const std::set<xcb_atom_t> notText = {x.Atom("TARGETS"), x.Atom("TIMESTAMP"),
                                          x.Atom("MULTIPLE"), x.Atom("SAVE_TARGETS")};
    std::vector<xcb_record_range_t> ranges(3, NoRange());
    ranges[0].core_requests = {XCB_CHANGE_PROPERTY, XCB_CHANGE_PROPERTY};
    ranges[1].core_requests = {XCB_SEND_EVENT, XCB_SEND_EVENT};
    ranges[2].device_events = {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE};
    Recorder recorder(x, {}, ranges);

    int answers = 0;
    bool modified = false;
    std::map<xcb_atom_t, std::string> names;
    auto name = [&](xcb_atom_t atom) -> const std::string& {
        auto it = names.find(atom);
        if (it == names.end()) it = names.emplace(atom, x.AtomName(atom)).first;
        return it->second;
    };
    const bool finished = recorder.Run(
        seconds * 1000,
        [&](const Element& e) {
            const std::string t = std::to_string(e.time);
            if (e.category == 0) {
                const int type = e.bytes[0] & 0x7f;
                if (type == XCB_BUTTON_PRESS) Say("press " + t);
                if (type == XCB_BUTTON_RELEASE) Say("release " + t);
                return;
            }
            if (e.bytes[0] == XCB_CHANGE_PROPERTY && e.size >= 24 &&
                Read32(e.bytes + 4) == window && titles.contains(Read32(e.bytes + 8))) {
                const bool star = Read32(e.bytes + 20) > 0 && e.size > 24 && e.bytes[24] == '*';
                modified = modified || star;
                Say("title " + t + (star ? " modified" : " clean"));
            } else if (e.bytes[0] == XCB_SEND_EVENT && e.size >= 44 &&
                       (e.bytes[12] & 0x7f) == XCB_SELECTION_NOTIFY) {
                const std::uint8_t* event = e.bytes + 12;
                const xcb_atom_t selection = Read32(event + 12), target = Read32(event + 16),
                                 property = Read32(event + 20);
                if (selection == clipboard && property != XCB_NONE && !notText.contains(target)) {
                    ++answers;
                    Say("answer " + t + " " + name(target));
                }
            }
        },
        [&] { return answers >= wanted && modified; }, [] { Say("ready"); });
    Say(finished ? "done" : "timeout");
    return finished ? 0 : 1;
}

}  // namespace xprobe
