/*
 * Translates between command lines, requests, answers and the one-line texts that carry them, and
 * works out the socket's path. The asking side goes from RequestFromArguments to EncodeRequest and
 * reads the reply with DecodeAnswer; the answering side uses DecodeRequest and EncodeAnswer. The
 * functions keep no state, and the decoders return nullopt for text they do not recognise.
 */
#include "app/instance_request.h"

namespace kazelo {
namespace {

constexpr std::string_view kVersion = "kazelo/1 ";

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Takes off one line end at most, "\n" before "\r", so that "ok\r\n" becomes "ok". A further line
// break stays in the text, where DecodeRequest refuses it.
std::string_view WithoutLineEnd(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<InstanceRequest> RequestFromArguments(int argc, const char* const* argv,
                                                    std::string& error) {
    InstanceRequest request;
    bool chosen = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Skipped without an error, since other options belong to Qt; with neither option present
        // the request stays at its default, Show.
        if (arg != "--search" && arg != "--insert") continue;
        if (chosen) {
            error = "--search and --insert go alone";
            return std::nullopt;
        }
        chosen = true;
        if (arg == "--search") {
            request.kind = InstanceRequest::Kind::Search;
            continue;
        }
        // A line break in the name would end the request's line early, so it is refused here,
        // before anything is encoded.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty() || HasLineBreak(argv[i + 1])) {
            error = "--insert needs the name of what to insert, e.g. --insert 晴れ";
            return std::nullopt;
        }
        request.kind = InstanceRequest::Kind::Insert;
        // Moves past the name, so it is not read as an option: `--insert --search` asks for an
        // entry named "--search".
        request.name = argv[++i];
    }
    return request;
}

std::string EncodeRequest(const InstanceRequest& request) {
    switch (request.kind) {
        case InstanceRequest::Kind::Show:
            return std::string(kVersion) + "show\n";
        case InstanceRequest::Kind::Search:
            return std::string(kVersion) + "search\n";
        case InstanceRequest::Kind::Insert:
            return std::string(kVersion) + "insert " + request.name + "\n";
    }
    return {};
}

std::optional<InstanceRequest> DecodeRequest(std::string_view line) {
    line = WithoutLineEnd(line);
    if (!line.starts_with(kVersion) || HasLineBreak(line)) return std::nullopt;
    line.remove_prefix(kVersion.size());
    if (line == "show") return InstanceRequest{InstanceRequest::Kind::Show, {}};
    if (line == "search") return InstanceRequest{InstanceRequest::Kind::Search, {}};
    // "insert " is 7 characters long, so a line with nothing after the space is refused.
    if (line.starts_with("insert ") && line.size() > 7)
        return InstanceRequest{InstanceRequest::Kind::Insert, std::string(line.substr(7))};
    return std::nullopt;
}

std::string EncodeAnswer(const InstanceAnswer& answer) {
    // Tested before ok and the message, because a closing answer also has ok false and would
    // otherwise go out as a plain error.
    if (answer.closing) return "closing\n";
    if (answer.ok) return "ok\n";
    std::string message = answer.message;
    for (char& c : message)
        if (c == '\r' || c == '\n') c = ' ';
    std::string line = "error ";
    line += message;
    line += '\n';
    return line;
}

std::optional<InstanceAnswer> DecodeAnswer(std::string_view line) {
    line = WithoutLineEnd(line);
    if (line == "ok") return InstanceAnswer{true, {}};
    if (line == "closing") return InstanceAnswer{false, "Kazelo is closing", true};
    if (line.starts_with("error ")) return InstanceAnswer{false, std::string(line.substr(6))};
    return std::nullopt;
}

std::string InstanceSocketPath(std::string_view runtimeDir, std::string_view fallbackDir,
                               std::string_view waylandDisplay, std::string_view x11Display) {
    std::string display;
    if (!waylandDisplay.empty()) {
        display = "wayland-";
        // A full path names the compositor's socket: its last part tells it apart.
        const std::size_t slash = waylandDisplay.rfind('/');
        // "/run/user/1000/wayland-1" gives "wayland-wayland-1"; a value without a slash is taken
        // whole.
        display += waylandDisplay.substr(slash == std::string_view::npos ? 0 : slash + 1);
    } else if (!x11Display.empty()) {
        display = "x11-";
        display += x11Display;
    } else {
        return {};
    }
    // Keeps the name a single path component: for the X11 display ":0", "x11-:0" becomes "x11-_0".
    for (char& c : display) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!plain) c = '_';
    }
    // A runtime folder that is not an absolute path counts as unset. Only the shared runtime
    // folder gets a "kazelo" subfolder; the fallback is used as it is.
    const bool runtime = !runtimeDir.empty() && runtimeDir.front() == '/';
    std::string folder(runtime ? runtimeDir : fallbackDir);
    if (folder.empty()) return {};
    if (runtime) folder += "/kazelo";
    return folder + "/" + display + ".socket";
}

}  // namespace kazelo
