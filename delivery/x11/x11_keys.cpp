/*
 * Searches an xkb keymap for the keycodes that paste chords press. FindPasteKeys calls FindKeycode
 * once per key and stores the results in a PasteKeys, from which For picks the code of a given
 * Key. The result is a snapshot for one keymap and active layout, so it has to be built again when
 * either changes.
 */
#include "x11_keys.h"

#include <algorithm>

namespace kazelo::x11 {

std::uint8_t FindKeycode(xkb_keymap* keymap, xkb_keysym_t wanted, xkb_layout_index_t active) {
    std::uint8_t fallback = 0;
    const xkb_keycode_t min = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t max = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    for (xkb_keycode_t code = min; code <= max; ++code) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, code);
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            const xkb_keysym_t* syms = nullptr;
            const int n = xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &syms);
            for (int i = 0; i < n; ++i) {
                if (syms[i] != wanted) continue;
                if (layout == active) return static_cast<std::uint8_t>(code);
                // Only the first match is kept, and the scan goes on because a higher keycode may
                // still give the symbol in the active layout. With v on 55 in layout 1 only and
                // layout 0 active, 55 is returned after the whole range is tried.
                if (fallback == 0) fallback = static_cast<std::uint8_t>(code);
            }
        }
    }
    return fallback;
}

std::uint8_t PasteKeys::For(Key key) const {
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

PasteKeys FindPasteKeys(xkb_keymap* keymap, xkb_layout_index_t active) {
    // Where each key sits on a PC keyboard (evdev keycodes plus 8).
    struct Wanted {
        xkb_keysym_t sym;
        std::uint8_t pc;
        std::uint8_t PasteKeys::*field;
    };
    constexpr Wanted kWanted[] = {
        {XKB_KEY_Control_L, 37, &PasteKeys::control},
        {XKB_KEY_Shift_L, 50, &PasteKeys::shift},
        {XKB_KEY_v, 55, &PasteKeys::v},
        {XKB_KEY_Insert, 118, &PasteKeys::insert},
        {XKB_KEY_y, 29, &PasteKeys::y},
    };
    PasteKeys keys;
    for (const Wanted& wanted : kWanted) {
        const std::uint8_t code = FindKeycode(keymap, wanted.sym, active);
        // Every `pc` is nonzero, so no field is left at 0 here.
        keys.*wanted.field = code != 0 ? code : wanted.pc;
    }
    return keys;
}

}  // namespace kazelo::x11
