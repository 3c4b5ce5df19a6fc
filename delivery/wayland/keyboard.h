#pragma once
// Synthetic keys through a keyboard protocol of the compositor. Every call with the Desktop's
// mutex held; the keys go out with the Desktop's next pump or flush.
#include <memory>

#include "delivery/platform.h"

namespace kazelo::wayland {

class Desktop;

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    virtual void SendKey(Key key, bool down) = 0;
    // See InputTarget: the chord must reach the target without the user's held modifiers.
    virtual void ReleaseModifiers() = 0;
    virtual void RestoreModifiers() = 0;
};

// zwp_virtual_keyboard_v1 (wlroots); nullptr when not offered.
std::unique_ptr<Keyboard> NewVirtualKeyboard(Desktop& desktop);
// org_kde_kwin_fake_input (KWin); nullptr when not offered.
std::unique_ptr<Keyboard> NewFakeInputKeyboard(Desktop& desktop);

}  // namespace kazelo::wayland
