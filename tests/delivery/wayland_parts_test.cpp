// The parts of the Wayland backend that need no compositor: what the clipboard serves under each
// type it offers, and the keys of the virtual keyboard's keymap.
#include <gtest/gtest.h>

#include <string>

#include "delivery/wayland/clipboard.h"
#include "delivery/wayland/keymap.h"

namespace kazelo::wayland {
namespace {

// "A", pictogram F89F, ≒ (81 E0), half-width ｱ (B1), é has no CP932 code, CR LF, "B".
const std::string kText = "A\xf8\x9f\x81\xe0\xb1\r\nB";

TEST(WaylandClipboardOffers, EachTypeServesTheTextAsOnX11) {
    const std::string utf8 = "A\xee\x98\xbe\xe2\x89\x92\xef\xbd\xb1\nB";
    const struct {
        const char* type;
        std::string bytes;
    } cases[] = {
        {"text/plain;charset=Shift_JIS", kText},  // byte for byte, CR LF kept
        {"text/plain;charset=utf-8", utf8},       // UTF-8 with LF
        {"text/plain", utf8},
        {"UTF8_STRING", utf8},
        {"STRING", "A???\nB"},  // Latin-1: what it lacks is "?"
        {"TEXT", "A???\nB"},
        {"image/png", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OfferedBytes(kText, c.type), c.bytes) << c.type;

    for (const char* const* type = OfferedTypes(); *type != nullptr; ++type) {
        EXPECT_NE(OfferedBytes(kText, *type), "") << *type;
    }
}

// The emoji form's UTF-8 text: the same offers without the Shift_JIS one.
TEST(WaylandClipboardOffers, Utf8TextHasNoShiftJisOffer) {
    const std::string text = "\u2600\uFE0F\r\n\U0001F603";
    EXPECT_STREQ(OfferedTypes(TextEncoding::Utf8)[0], "text/plain;charset=utf-8");
    for (const char* const* type = OfferedTypes(TextEncoding::Utf8); *type != nullptr; ++type) {
        EXPECT_STRNE(*type, "text/plain;charset=Shift_JIS");
    }
    EXPECT_EQ(OfferedBytes(text, "text/plain;charset=Shift_JIS", TextEncoding::Utf8), "");
    EXPECT_EQ(OfferedBytes(text, "UTF8_STRING", TextEncoding::Utf8), "\u2600\uFE0F\n\U0001F603");
    EXPECT_EQ(OfferedBytes(text, "STRING", TextEncoding::Utf8), "??\n?");
}

TEST(WaylandClipboardOffers, Latin1KeepsItsOwnCharacters) {
    EXPECT_EQ(OfferedBytes("\x81\x8b", "STRING"), "\xb0");  // ° U+00B0
}

// The compositor takes evdev codes: Control_L is 29 and V is 47 on every PC keyboard.
TEST(WaylandKeymap, HasTheChordsKeysAtTheirEvdevCodes) {
    const Keymap keymap = UsKeymap();
    EXPECT_EQ(keymap.codes[Key::Control], 29u);
    EXPECT_EQ(keymap.codes[Key::Shift], 42u);
    EXPECT_EQ(keymap.codes[Key::V], 47u);
    EXPECT_EQ(keymap.codes[Key::Insert], 110u);
    EXPECT_EQ(keymap.codes[Key::Y], 21u);
    EXPECT_EQ(keymap.masks[Key::Shift], 1u << 0);  // Shift, Lock, Control, ...
    EXPECT_EQ(keymap.masks[Key::Control], 1u << 2);
    EXPECT_EQ(keymap.masks[Key::V], 0u);
    EXPECT_NE(keymap.text.find("xkb_keymap"), std::string::npos);
}

}  // namespace
}  // namespace kazelo::wayland
