/*
 * Compiles a US layout with xkbcommon, looks up the keys and modifiers of the paste chords in it,
 * and puts its text into a memory file. UsKeymap fills a Keymap once; after that CodeFor and
 * MaskFor only read its fields, and KeymapFile needs just the text. Codes, masks and text come
 * from the same compiled keymap, so they agree with each other.
 */
#include "keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <stdexcept>

namespace kazelo::wayland {

namespace {

// XKB keycodes are evdev codes plus 8.
constexpr std::uint32_t kEvdevOffset = 8;

// Scans the keycodes upwards, so the lowest key that bears the symbol wins. For Control_L that is
// keycode 37 under the evdev rules, returned as 37 - 8 = 29. Case matters in the name: "v" is on
// level 1, while "V" is on level 2 and would throw.
std::uint32_t EvdevCodeOf(xkb_keymap* keymap, const char* keysymName) {
    const xkb_keysym_t wanted = xkb_keysym_from_name(keysymName, XKB_KEYSYM_NO_FLAGS);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
         ++key) {
        const xkb_keysym_t* syms = nullptr;
        // Level 1 of the first group: the key as pressed without modifiers.
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == wanted && key >= kEvdevOffset) return key - kEvdevOffset;
        }
    }
    throw std::runtime_error(std::string("no key for ") + keysymName);
}

}  // namespace

std::uint32_t Keymap::CodeFor(Key key) const {
    switch (key) {
        case Key::Control:
            return control;
        case Key::Shift:
            return shift;
        case Key::V:
            return v;
        case Key::Insert:
            return insert;
        case Key::Y:
            return y;
    }
    return 0;
}

std::uint32_t Keymap::MaskFor(Key key) const {
    if (key == Key::Control) return controlMask;
    if (key == Key::Shift) return shiftMask;
    return 0;
}

Keymap UsKeymap() {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context) throw std::runtime_error("xkbcommon has no context");
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (!keymap) throw std::runtime_error("xkbcommon cannot compile the US layout");
    Keymap result;
    std::unique_ptr<char, decltype(&free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &free);
    result.text = text.get();
    result.control = EvdevCodeOf(keymap.get(), "Control_L");
    result.shift = EvdevCodeOf(keymap.get(), "Shift_L");
    result.v = EvdevCodeOf(keymap.get(), "v");
    result.insert = EvdevCodeOf(keymap.get(), "Insert");
    result.y = EvdevCodeOf(keymap.get(), "y");
    // The index is a bit position, not a mask: in the usual order Shift 0, Lock 1, Control 2, this
    // gives 4, and the line for Shift gives 1.
    result.controlMask = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    result.shiftMask = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    return result;
}

int KeymapFile(const std::string& text) {
    const int fd = memfd_create("kazelo-keymap", MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error("no memory file for the keymap");
    const char* data = text.c_str();
    // Counts the zero byte that c_str() guarantees after the text.
    std::size_t left = text.size() + 1;
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = write(fd, data, left);
        if (n <= 0) {
            close(fd);
            throw std::runtime_error("cannot write the keymap");
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return fd;
}

}  // namespace kazelo::wayland
