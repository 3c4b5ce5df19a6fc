#pragma once
// One connection to the session bus and the calls of Kazelo's GNOME Shell extension
// (data/gnome-shell/kazelo-bridge@kazelo/bridge.js: name org.kazelo.Bridge, object
// /org/kazelo/Bridge). Each thread that talks to the shell owns a Bridge of its own: sd-bus
// connections are not shared between threads. Every call waits for the shell's answer, at most
// kCallTimeoutUs. The bridge serves only Kazelo: a program it does not know is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "delivery/gnome/advice.h"

struct sd_bus;
struct sd_bus_slot;

namespace kazelo::gnome {

inline constexpr char kBridgeName[] = "org.kazelo.Bridge";
// The error the bridge answers a program it does not serve with.
inline constexpr char kAccessDenied[] = "org.kazelo.Bridge.Error.AccessDenied";
// The shell answers in microseconds; a shell that does not answer within this is taken as
// absent rather than let a click hang.
inline constexpr std::uint64_t kCallTimeoutUs = 500'000;

// The window that holds the keyboard focus, as the shell names it: id 0 for none.
struct Focus {
    std::uint32_t id = 0;
    std::uint32_t pid = 0;
    std::string title;  // UTF-8
};

class Bridge {
  public:
    // nullptr when there is no session bus.
    static std::unique_ptr<Bridge> Open();
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Whether the extension is enabled and owns its name on the bus now.
    bool Present();
    // Whether it serves this process, by a call of Focus: Served, Refused (then `why` := the
    // bridge's reason) or Silent (no bridge, or no answer in time).
    enum class Answer { Served, Refused, Silent };
    Answer Probe(std::string* why = nullptr);
    // nullopt when the extension does not answer.
    std::optional<Focus> FocusedWindow();
    // nullopt for a window that no longer exists (or no answer); its UTF-8 title otherwise.
    std::optional<std::string> Title(std::uint32_t id);
    // The window's app_id (Wayland) or WM_CLASS class (X11); nullopt as for Title.
    std::optional<std::string> Identity(std::uint32_t id);
    bool Activate(std::uint32_t id);
    bool ActivatePid(std::uint32_t pid);
    void KeepAbove(std::uint32_t pid);
    // A key of the shell's virtual keyboard, by its evdev code.
    void Key(std::uint32_t code, bool down);
    // Asks the shell for the search key (Ctrl+Alt+K) for as long as this connection lives, and
    // subscribes to its presses (TakeSearchKey). False when the shell gave it to another
    // binding already; nullopt when the extension does not answer (one older than the call).
    std::optional<bool> HoldSearchKey();
    // Whether the search key was pressed since the last call; reads and clears.
    bool TakeSearchKey();

    // From the first call on, the extension's Changed signal and its coming and going set the
    // changed flag; TakeChanged reads and clears it.
    void Subscribe();
    bool TakeChanged();
    void MarkChanged() { changed_ = true; }
    // The descriptor to poll and the events to poll it for; then Process.
    int Fd();
    short PollEvents();
    // Handles what has arrived without waiting; false once the connection is broken.
    bool Process();

  private:
    explicit Bridge(sd_bus* bus);

    sd_bus* bus_;
    sd_bus_slot* changedSlot_ = nullptr;
    sd_bus_slot* ownerSlot_ = nullptr;
    sd_bus_slot* searchSlot_ = nullptr;
    bool changed_ = false;
    bool searchKey_ = false;
};

// What GNOME Shell says of the extension for its version, and whether its bridge serves this
// Kazelo.
ExtensionReport QueryExtension();

}  // namespace kazelo::gnome
