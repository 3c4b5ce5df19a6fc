#include "x11_window_source.h"

#include <cstdlib>

#include "x11_connection.h"
#include "x11_title.h"

namespace kazelo::x11 {

namespace {

class X11WindowSource : public WindowSource {
  public:
    explicit X11WindowSource(const char* display) : x_(display) {}

    // With an EWMH window manager its _NET_ACTIVE_WINDOW is the foreground window. Without one
    // the window holding the keyboard focus stands for it, taken up to its top-level window;
    // None and PointerRoot mean no foreground window.
    WindowId ForegroundWindow() override {
        if (!x_.Ok()) return 0;
        if (auto active = x_.EwmhActiveWindow()) return *active;
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr);
        if (focus == nullptr) return 0;
        const xcb_window_t window = focus->focus;
        std::free(focus);
        if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == x_.Root()) {
            return 0;
        }
        return x_.TopLevel(window);
    }

    std::string WindowTitle(WindowId window) override {
        if (window == 0) return {};
        auto names = x_.GetMany({{window, x_.Atom().netWmName}, {window, XCB_ATOM_WM_NAME}});
        if (names[0]) return TitleToCp932(names[0]->bytes, true);
        if (names[1]) return TitleToCp932(names[1]->bytes, false);
        return {};
    }

  private:
    XConnection x_;
};

}  // namespace

std::unique_ptr<WindowSource> NewWindowSource(const char* display) {
    return std::make_unique<X11WindowSource>(display);
}

}  // namespace kazelo::x11
