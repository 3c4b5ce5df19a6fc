// The X11 window source against a real X server with no window manager ($DISPLAY, a private
// Xvfb that x11_window_source_test.sh starts): the focus followed through its events, a window
// whose id comes back in a new client's window, and an EWMH manager that comes and goes.
#include "delivery/x11/x11_window_source.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kazelo::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An X client of the test, with windows of its own.
class Client {
  public:
    Client() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        }
    }
    ~Client() { xcb_disconnect(c_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Ok() const { return root_ != XCB_NONE; }
    xcb_window_t Root() const { return root_; }

    // A mapped window, titled through WM_NAME unless the title is empty.
    xcb_window_t Window(const std::string& title, xcb_window_t parent = XCB_NONE) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, parent != XCB_NONE ? parent : root_, 0, 0,
                          100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                          nullptr);
        if (!title.empty()) SetTitle(w, title);
        xcb_map_window(c_, w);
        Sync();
        return w;
    }
    void SetTitle(xcb_window_t w, const std::string& title) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            title.size(), title.data());
        Sync();
    }
    void SetWindows(xcb_window_t w, const char* property, std::vector<std::uint32_t> values,
                    xcb_atom_t type = XCB_ATOM_WINDOW) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom(property), type, 32, values.size(),
                            values.data());
        Sync();
    }
    void SetString(xcb_window_t w, xcb_atom_t property, const std::string& value) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_STRING, 8,
                            value.size(), value.data());
        Sync();
    }
    void Delete(xcb_window_t w, const char* property) {
        xcb_delete_property(c_, w, Atom(property));
        Sync();
    }
    void Focus(xcb_window_t w) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
        Sync();
    }
    void Destroy(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        Sync();
    }
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }
    // A round trip: the server has carried out every request sent before.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
};

// The source as the Watcher drives it, one step at a time.
class Watch {
  public:
    Watch() : source_(NewWindowSource()) {}
    WindowSource& operator*() { return *source_; }
    WindowSource* operator->() { return source_.get(); }

    // A step begins and reads the foreground window.
    WindowId Look() {
        EXPECT_TRUE(source_->Watching()) << "no manager: the source must still watch";
        return source_->ForegroundWindow();
    }
    // The wait ends within its bound: a change was reported.
    void ExpectWakes(const std::string& what) {
        const auto start = Clock::now();
        source_->WaitForChange({}, 5000);
        EXPECT_LT(Clock::now() - start, milliseconds(4000)) << "not reported: " << what;
    }
    // Steps until a wait runs to its timeout: the source has nothing more to report. (The
    // deadline is kept to the millisecond, so the wait may end a little before it.)
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            Look();
            const auto start = Clock::now();
            source_->WaitForChange({}, 300);
            if (Clock::now() - start >= milliseconds(250)) return;
        }
        ADD_FAILURE() << "the source never went quiet";
    }
    // Steps, each after a reported change, until the foreground window is `expected`.
    void ExpectEventually(WindowId expected, const std::string& what) {
        for (int i = 0; i < 10; ++i) {
            if (Look() == expected) return;
            ExpectWakes(what);
        }
        ADD_FAILURE() << what << ": the foreground is " << Look() << ", not " << expected;
    }

  private:
    std::unique_ptr<WindowSource> source_;
};

class X11WindowSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Held for the whole run: the X server starts afresh whenever its last client leaves.
        static Client keeper;
        if (std::getenv("DISPLAY") == nullptr || !client_.Ok()) GTEST_SKIP() << "no X display";
        client_.Focus(XCB_INPUT_FOCUS_POINTER_ROOT);
    }
    // A manager's properties left on the root would be read by the next test's source.
    void TearDown() override {
        if (!client_.Ok()) return;
        for (const char* p : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"}) {
            client_.Delete(client_.Root(), p);
        }
    }
    Client client_;
};

// Every move of the focus to another top-level window, or to none, wakes the Watcher, whether
// the window was there before the source started or came after.
TEST_F(X11WindowSourceTest, FollowsTheFocusByItsEvents) {
    const xcb_window_t a = client_.Window("a");
    const xcb_window_t aChild = client_.Window("", a);
    const xcb_window_t b = client_.Window("b");
    Watch watch;
    watch.Settle();
    const xcb_window_t c = client_.Window("c");  // learnt from the root's CreateNotify
    const xcb_window_t d = client_.Window("d");
    const xcb_window_t root = client_.Root();
    struct Case {
        const char* what;
        std::function<void()> act;
        WindowId foreground;
    };
    const auto focus = [&](xcb_window_t w) { return [&, w] { client_.Focus(w); }; };
    const std::vector<Case> cases = {
        {"from PointerRoot to a window there before", focus(a), a},
        {"into a child of the same window", focus(aChild), a},
        {"from a child to another window", focus(b), b},
        {"to PointerRoot", focus(XCB_INPUT_FOCUS_POINTER_ROOT), 0},
        {"from PointerRoot to a window that came later", focus(c), c},
        {"between two windows that came later", focus(d), d},
        {"to None", focus(XCB_NONE), 0},
        {"from None to a window", focus(c), c},
        {"to the root", focus(root), 0},
        {"from the root to a child window", focus(aChild), a},
        {"back to a window that came later", focus(c), c},
        {"the focused window destroyed: the focus reverts to the root", [&] { client_.Destroy(c); },
         0},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        watch.Settle();
        step.act();
        watch.ExpectWakes(step.what);
        EXPECT_EQ(watch.Look(), step.foreground);
    }
}

// A change that the source reads while the Watcher's step is under way (here, after the
// foreground was read and before the wait) is not lost: the wait ends at once.
TEST_F(X11WindowSourceTest, AChangeReadDuringAStepEndsTheWait) {
    const xcb_window_t a = client_.Window("a");
    const xcb_window_t b = client_.Window("b");
    const xcb_window_t other = client_.Window("other");
    client_.Focus(a);
    Watch watch;
    watch.Settle();
    ASSERT_EQ(watch.Look(), a);
    client_.Focus(b);
    // A title read is a round trip: the focus events are in by then, and TakeDestroyed reads
    // them, as the Watcher's step does.
    EXPECT_EQ(watch->WindowTitle(other), "other");
    EXPECT_FALSE(watch->TakeDestroyed(a));
    watch.ExpectWakes("the focus moved during the step");
    EXPECT_EQ(watch.Look(), b);
}

// A window that takes the focus as it maps may not have its final title yet: the change is
// handed over no sooner than 50 ms after the map, so that the title read then is its own.
TEST_F(X11WindowSourceTest, AWindowJustMappedIsHandedOverAfterAGrace) {
    Watch watch;
    watch.Settle();
    const auto before = Clock::now();
    const xcb_window_t w = client_.Window("Untitled");
    client_.Focus(w);
    watch.ExpectWakes("a new window took the focus");
    EXPECT_GE(Clock::now() - before, milliseconds(50)) << "handed over before the grace";
    EXPECT_EQ(watch.Look(), w);
}

// The X server gives a closed client's ids to the next client: the new window with the old id
// is read afresh, once the Watcher has been told that the old one was destroyed.
TEST_F(X11WindowSourceTest, ANewWindowWithAClosedWindowsIdIsReadAfresh) {
    for (const bool lookBetween : {false, true}) {
        SCOPED_TRACE(lookBetween ? "the Watcher looks between the two windows"
                                 : "both windows come before the Watcher looks");
        Watch watch;
        auto first = std::make_unique<Client>();
        const xcb_window_t old = first->Window("first");
        first->Focus(old);
        watch.Settle();
        ASSERT_EQ(watch.Look(), old);
        ASSERT_EQ(watch->WindowTitle(old), "first");
        first.reset();  // the client ends, its window with it
        if (lookBetween) {
            watch.ExpectWakes("the focused window closed");
            EXPECT_EQ(watch.Look(), 0u);
        }
        Client second;
        const xcb_window_t reused = second.Window("second");
        ASSERT_EQ(reused, old) << "the X server gave another id: the case is not arranged";
        second.Focus(reused);
        watch.ExpectEventually(reused, "the new window took the focus");
        EXPECT_TRUE(watch->TakeDestroyed(old));
        EXPECT_FALSE(watch->TakeDestroyed(old)) << "a destruction is told once";
        EXPECT_EQ(watch->WindowTitle(reused), "second");
        second.SetTitle(reused, "renamed");
        watch.ExpectWakes("the new window's title changed");
        EXPECT_EQ(watch->WindowTitle(reused), "renamed");
    }
}

// A manager that starts is taken at its word (_NET_ACTIVE_WINDOW), whatever the focus; once it
// has gone, the focus is followed again.
TEST_F(X11WindowSourceTest, AManagerThatComesAndGoes) {
    const xcb_window_t a = client_.Window("a");
    const xcb_window_t b = client_.Window("b");
    client_.Focus(a);
    Watch watch;
    watch.Settle();
    ASSERT_EQ(watch.Look(), a);

    auto manager = std::make_unique<Client>();
    const xcb_window_t check = manager->Window("manager");
    const xcb_window_t root = manager->Root();
    manager->SetWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
    manager->SetWindows(root, "_NET_ACTIVE_WINDOW", {b});
    manager->SetWindows(root, "_NET_SUPPORTED", {manager->Atom("_NET_ACTIVE_WINDOW")},
                        XCB_ATOM_ATOM);
    manager->SetWindows(root, "_NET_SUPPORTING_WM_CHECK", {check});
    watch.ExpectEventually(b, "the manager started, naming b");
    manager->SetWindows(root, "_NET_ACTIVE_WINDOW", {a});
    watch.ExpectEventually(a, "the manager named a");
    client_.Focus(b);
    watch.Settle();
    EXPECT_EQ(watch.Look(), a) << "under a manager the focus alone does not count";

    manager.reset();  // gone, its properties left on the root
    watch.ExpectEventually(b, "the manager ended: the focus counts again");
    client_.Focus(a);
    watch.ExpectWakes("the focus moved after the manager ended");
    EXPECT_EQ(watch.Look(), a);
}

// A window's process is its _NET_WM_PID, for a program of this machine (WM_CLIENT_MACHINE, with
// or without the domain, or not said): a program shown from another machine, a window without
// the property, or one that is gone has none here.
TEST_F(X11WindowSourceTest, TheWindowsProcessOnThisMachine) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const std::string thisMachine(host);
    struct Case {
        const char* name;
        std::optional<std::string> machine;  // WM_CLIENT_MACHINE, if set
        bool pid;                            // _NET_WM_PID set
        std::optional<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"this machine", thisMachine, true, 4242},
        {"this machine, with its domain", thisMachine + ".example.org", true, 4242},
        {"not said", std::nullopt, true, 4242},
        {"another machine", std::string("elsewhere"), true, std::nullopt},
        {"no _NET_WM_PID", thisMachine, false, std::nullopt},
    };
    Watch watch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const xcb_window_t w = client_.Window("term");
        if (c.machine) client_.SetString(w, XCB_ATOM_WM_CLIENT_MACHINE, *c.machine);
        if (c.pid) client_.SetWindows(w, "_NET_WM_PID", {4242}, XCB_ATOM_CARDINAL);
        EXPECT_EQ(watch->WindowProcess(w), c.expected);
        client_.Destroy(w);
        EXPECT_EQ(watch->WindowProcess(w), std::nullopt) << "a window that is gone";
    }
}

}  // namespace
}  // namespace kazelo::x11
