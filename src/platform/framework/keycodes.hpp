#pragma once
// The key codes the program binds, by name, so that game code needs no window-system header.

#include <SDL_keycode.h>

#include "platform/framework/events.hpp"

namespace platform::framework::keys {

// An unscoped enum over KeyCode: keys::Up is a KeyCode wherever one is expected.
enum Key : KeyCode {
    Up = SDLK_UP,
    Down = SDLK_DOWN,
    Left = SDLK_LEFT,
    Right = SDLK_RIGHT,
    Space = SDLK_SPACE,
    Return = SDLK_RETURN,
    LeftControl = SDLK_LCTRL,
    A = SDLK_a,
    D = SDLK_d,
    G = SDLK_g,
    I = SDLK_i,
    J = SDLK_j,
    K = SDLK_k,
    L = SDLK_l,
    S = SDLK_s,
    W = SDLK_w,
    Numpad4 = SDLK_KP_4,
    Numpad5 = SDLK_KP_5,
    Numpad6 = SDLK_KP_6,
    Numpad8 = SDLK_KP_8,
    NumpadEnter = SDLK_KP_ENTER,
};

}  // namespace platform::framework::keys
