#pragma once
// Window events as the program sees them; everything else the window system reports is read
// and dropped by the event source.

#include <cstdint>

namespace platform::framework {

// SDL key codes (SDL_Keycode); 0 means the key has no code the framework knows.
using KeyCode = std::int32_t;

struct Event {
    enum class Type {
        CloseRequested,  // the window's close button, SIGINT or SIGTERM
        KeyDown,         // a press or an auto-repeated press
        KeyUp,
        TextInput,  // one typed character
        Other,      // read and dropped
    };
    Type type = Type::Other;
    KeyCode key = 0;         // KeyDown, KeyUp
    bool repeat = false;     // KeyDown: an auto-repeat
    char32_t character = 0;  // TextInput
};

}  // namespace platform::framework
