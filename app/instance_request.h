#pragma once
// What one Kazelo asks the Kazelo already running on the same desktop: its command line as a
// request, and the one-line texts the two exchange over the instance socket.
//
//   kazelo              show      the palette comes to the front
//   kazelo --search     search    the search window opens for the window in front
//   kazelo --insert N   insert N  the first entry named exactly N is inserted, no window
//
// Request: "kazelo/1 <command>[ <name>]\n" (UTF-8); answer: "ok\n", "error <message>\n", or
// "closing\n" from a Kazelo on its way out (the asking one then starts as if none ran).
#include <optional>
#include <string>
#include <string_view>

namespace kazelo {

struct InstanceRequest {
    enum class Kind { Show, Search, Insert } kind = Kind::Show;
    std::string name;  // Insert: UTF-8
    bool operator==(const InstanceRequest&) const = default;
};

// The request of a command line (argv[0] left out); nullopt with `error` set for a command line
// Kazelo does not understand. Arguments it does not know are left to Qt ("-platform xcb").
std::optional<InstanceRequest> RequestFromArguments(int argc, const char* const* argv,
                                                    std::string& error);

std::string EncodeRequest(const InstanceRequest& request);
// nullopt for a line that is no request of this protocol (another version, garbage, a name
// with a line break).
std::optional<InstanceRequest> DecodeRequest(std::string_view line);

// The answer's text: "ok", or the error's message; nullopt for no answer of this protocol.
struct InstanceAnswer {
    bool ok = true;
    std::string message;  // UTF-8, for stderr
    bool closing = false;
};
std::string EncodeAnswer(const InstanceAnswer& answer);
std::optional<InstanceAnswer> DecodeAnswer(std::string_view line);

// Where the socket of the Kazelo running on this desktop lives: one per user (the folder) and
// per display (the name, from WAYLAND_DISPLAY or else DISPLAY), so that Kazelos on two
// displays of one user (test displays among them) keep apart. `runtimeDir` is the user's
// runtime folder ($XDG_RUNTIME_DIR), `fallbackDir` a folder of the user's own when it is unset
// (the temporary folder's "kazelo-<uid>"). Empty when `env` names no display.
std::string InstanceSocketPath(std::string_view runtimeDir, std::string_view fallbackDir,
                               std::string_view waylandDisplay, std::string_view x11Display);

}  // namespace kazelo
