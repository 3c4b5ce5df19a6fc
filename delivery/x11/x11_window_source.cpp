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
        if (x_.EwmhActiveWindowSupported()) {
            return x_.GetCard32(x_.Root(), x_.Atom().netActiveWindow).value_or(0);
        }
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
        if (auto name = x_.Get(window, x_.Atom().netWmName)) {
            return TitleToCp932(name->bytes, true);
        }
        if (auto name = x_.Get(window, XCB_ATOM_WM_NAME)) {
            return TitleToCp932(name->bytes, false);
        }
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
