// Kazelo on X11 inside a Wayland session: a foreground window that X11 cannot name (a Wayland
// window) shows as a stand-in target whose title says so; a click then types nowhere and ends
// with the note, and the next X11 window in front is followed again.
#include "delivery/xwayland/xwayland_reach.h"

#include <gtest/gtest.h>

#include <memory>

#include "delivery/fake/fake_desktop.h"
#include "delivery/paste_frame.h"
#include "texts/cp932.h"
#include "watcher_harness.h"

namespace kazelo {
namespace {

struct Notes : PasteReport {
    std::vector<std::string> errors, notes;
    void ShowError(const std::string& utf8) override { errors.push_back(utf8); }
    void ShowNote(const std::string& utf8) override { notes.push_back(utf8); }
};

TEST(XWaylandReach, AWindowOutsideX11IsNamedAndNeverTypedInto) {
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    const WindowId own = desktop.AddWindow("Kazelo - Ver 0.31");
    const WindowId editor = desktop.AddWindow("editor");
    std::unique_ptr<DeliveryBackend> backend = ReachableOnly(std::move(owned));
    const std::string note = Utf8ToCp932(kOutsideX11Title);
    // The stand-in's title fits the status line whole (GNOME's: gnome_advice_test.cpp).
    ASSERT_LE(note.size(), kTitleBytes);

    testing::RecordingView view(own);
    testing::Pacer pacer;
    auto watcher =
        std::make_unique<THdlkansiThread>(backend->NewWindowSource(), view, pacer.Sleeper());
    pacer.RunCycle();
    // Nothing X11 knows is in front: a Wayland window has the focus.
    desktop.SetForeground(0);
    pacer.RunCycle();
    EXPECT_EQ(watcher->Target().window, kOutsideX11);
    EXPECT_EQ(view.StatusTexts(), std::vector<std::string>{note});

    // The user clicks Kazelo: no activation of the stand-in, no key, the note of the paste frame.
    desktop.SetForeground(own);
    pacer.RunCycle();
    Notes report;
    {
        PasteFrame frame(
            *watcher, *backend, [own] { return own; }, report);
        desktop.ClearLog();
        frame.Click([] { return std::string("\xf8\x9f"); });
        desktop.RunTimers(2000);
    }
    for (const auto& call : desktop.Log()) {
        EXPECT_EQ(call.what.rfind("activate", 0), std::string::npos) << call.what;
        EXPECT_EQ(call.what.rfind("key", 0), std::string::npos) << call.what;
    }
    EXPECT_EQ(report.notes, std::vector<std::string>{kNoFocusNote});

    // An X11 window in front again becomes the target, with its title.
    view.Clear();
    desktop.SetForeground(editor);
    pacer.RunCycle();
    EXPECT_EQ(watcher->Target().window, editor);
    EXPECT_EQ(view.StatusTexts(), std::vector<std::string>{"editor"});

    pacer.Free();
    watcher.reset();
}

// An X11 terminal under XWayland is known by its process, as on X11: a program in no table
// gets Ctrl+Shift+V with PRIMARY, and the hint says why.
TEST(XWaylandReach, AnX11TerminalIsKnownByItsProcess) {
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    const WindowId own = desktop.AddWindow("Kazelo - Ver 0.31");
    const WindowId term = desktop.AddWindow("kazelo-term");
    desktop.SetProgram(term, {"sakura", "Sakura"}, PasteChord::CtrlShiftV);
    desktop.SetProcess(term, 4242);
    std::unique_ptr<DeliveryBackend> backend = ReachableOnly(std::move(owned));

    testing::RecordingView view(own);
    testing::Pacer pacer;
    auto watcher = std::make_unique<THdlkansiThread>(
        backend->NewWindowSource(), view, pacer.Sleeper(), [](std::uint32_t pid) {
            return pid == 4242 ? ProcessKind::Terminal : ProcessKind::NotTerminal;
        });
    desktop.SetForeground(term);
    pacer.RunCycle();
    EXPECT_EQ(watcher->Target(), (PasteTarget{term, PasteChord::CtrlShiftV, true}));
    EXPECT_EQ(view.StatusHints(), std::vector<std::string>{"貼り付けキー Ctrl+Shift+V: 端末"});

    pacer.Free();
    watcher.reset();
}

}  // namespace
}  // namespace kazelo
