#pragma once
// The key codes the program binds, by name, so that game code needs no window-system header.

#include <SDL_keycode.h>

#include "platform/framework/events.hpp"

namespace platform::framework::keys {

inline constexpr KeyCode Up = SDLK_UP;
inline constexpr KeyCode Down = SDLK_DOWN;
inline constexpr KeyCode Left = SDLK_LEFT;
inline constexpr KeyCode Right = SDLK_RIGHT;
inline constexpr KeyCode Space = SDLK_SPACE;
inline constexpr KeyCode Return = SDLK_RETURN;
inline constexpr KeyCode LeftControl = SDLK_LCTRL;
inline constexpr KeyCode A = SDLK_a;
inline constexpr KeyCode D = SDLK_d;
inline constexpr KeyCode G = SDLK_g;
inline constexpr KeyCode I = SDLK_i;
inline constexpr KeyCode J = SDLK_j;
inline constexpr KeyCode K = SDLK_k;
inline constexpr KeyCode L = SDLK_l;
inline constexpr KeyCode S = SDLK_s;
inline constexpr KeyCode W = SDLK_w;
inline constexpr KeyCode Numpad4 = SDLK_KP_4;
inline constexpr KeyCode Numpad5 = SDLK_KP_5;
inline constexpr KeyCode Numpad6 = SDLK_KP_6;
inline constexpr KeyCode Numpad8 = SDLK_KP_8;
inline constexpr KeyCode NumpadEnter = SDLK_KP_ENTER;

}  // namespace platform::framework::keys
