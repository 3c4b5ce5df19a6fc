// The parts of the Wayland backend that need no compositor: what the clipboard serves under each
// type it offers, the keys of the virtual keyboard's keymap, and the pipes through which
// clipboard data goes between programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "delivery/wayland/clipboard.h"
#include "delivery/wayland/keymap.h"
#include "delivery/wayland/pipes.h"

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

// The owner of a selection writes its formats in an order of its own, one whole before the next
// (an image of a megabyte fills the pipe's buffer many times over): the reader takes them all
// at once, whatever the order, and keeps each one whole. A format that never ends within the
// time is left out; formats beyond the bound together keep nothing.
TEST(WaylandPipes, EveryFormatReadWholeInAnyOrder) {
    const std::string image(1 << 20, '\x89');
    const std::string text = "user's text";
    int imagePipe[2], textPipe[2], stuckPipe[2];
    ASSERT_EQ(pipe(imagePipe), 0);
    ASSERT_EQ(pipe(textPipe), 0);
    ASSERT_EQ(pipe(stuckPipe), 0);
    // The text first, which the reader asked for last; the image then; the third never ends.
    std::thread owner([&] {
        (void)!write(textPipe[1], text.data(), text.size());
        close(textPipe[1]);
        for (std::size_t done = 0; done < image.size();) {
            const ssize_t n = write(imagePipe[1], image.data() + done, image.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(imagePipe[1]);
    });
    KeptClipboard kept;
    EXPECT_TRUE(ReadPipes(
        {{"image/png", imagePipe[0]}, {"stuck", stuckPipe[0]}, {"text/plain", textPipe[0]}}, kept,
        2000));
    owner.join();
    close(stuckPipe[1]);
    ASSERT_EQ(kept.Formats().size(), 2u);
    EXPECT_EQ(kept.Formats()[0], std::make_pair(std::string("image/png"), image));
    EXPECT_EQ(kept.Formats()[1], std::make_pair(std::string("text/plain"), text));

    int bigPipe[2];
    ASSERT_EQ(pipe(bigPipe), 0);
    std::thread big([&] {
        // The reader stops early: its writes then fail (EPIPE), without a signal.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const std::string chunk(1 << 20, 'x');
        for (std::size_t i = 0; i <= kKeptClipboardBytes / chunk.size(); ++i) {
            if (write(bigPipe[1], chunk.data(), chunk.size()) <= 0) break;
        }
        close(bigPipe[1]);
    });
    EXPECT_FALSE(ReadPipes({{"image/png", bigPipe[0]}}, kept, 10000));
    big.join();
    EXPECT_TRUE(kept.Empty());
}

// Kazelo writes what it puts back from a thread of its own: a reader that takes its time gets
// all of it, megabytes beyond the pipe's buffer.
TEST(WaylandPipes, WrittenInTheBackgroundWhole) {
    auto bytes = std::make_shared<const std::string>(3 << 20, 'k');
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WriteInBackground(ends[1], bytes);
    KeptClipboard got;
    ASSERT_TRUE(ReadPipes({{"image/png", ends[0]}}, got, 10000));
    ASSERT_EQ(got.Formats().size(), 1u);
    EXPECT_EQ(got.Formats()[0].second, *bytes);
}

}  // namespace
}  // namespace kazelo::wayland
