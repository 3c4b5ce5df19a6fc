#pragma once
// Shared parts of kazelo_xprobe, the bench's ruler on the X server: one connection, atoms,
// clocks and printing.
#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace xprobe {

// Microseconds of CLOCK_MONOTONIC, the clock every figure of the bench is taken on.
std::int64_t NowUs();

// Prints one line and flushes it at once: the bench scripts read these lines while we run.
void Say(const std::string& line);

struct Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_NONE;

    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_atom_t Atom(const char* name) const;
    std::string AtomName(xcb_atom_t atom) const;
    // The first CARDINAL / WINDOW value of a property, or `fallback`.
    std::uint32_t Card32(xcb_window_t window, xcb_atom_t property, std::uint32_t fallback) const;
    // Whether an EWMH window manager names its check window on the root.
    bool HasWindowManager() const;
    void SelectInput(xcb_window_t window, std::uint32_t mask) const;
    // Waits up to `timeoutMs` for the next event (nullptr on timeout or a broken connection).
    xcb_generic_event_t* WaitEvent(int timeoutMs) const;
};

// Subcommands (each returns the process's exit status).
int Launch(int argc, char** argv);
int Close(int argc, char** argv);
int Activate(int argc, char** argv);
int Click(int argc, char** argv);
int Stamp(int argc, char** argv);
int Count(int argc, char** argv);
int Watch(int argc, char** argv);

}  // namespace xprobe
