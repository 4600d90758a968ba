#pragma once
// What the renderer does with the errors OpenGL reports. Real drivers report harmless errors
// now and then; a game must not end on one. Errors that mean a frame could not be shown
// (out of memory, a lost context, drawing into an incomplete framebuffer) fail the frame;
// any other is reported once per kind on standard error and the game goes on.
//
// Strict mode fails the frame on every error. It is on when the environment variable
// HARROWMEREFEN_STRICT_GL is "1" (the test runner sets it), so that a fault of our own
// drawing code cannot pass unnoticed in the tests.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string_view>
#include <tl/expected.hpp>

#include "platform/framework/error.hpp"

namespace platform::framework::graphics {

inline constexpr const char* kStrictGlVariable = "HARROWMEREFEN_STRICT_GL";

class GlErrors {
public:
    explicit GlErrors(bool strict) : strict_(strict) {}
    // Strict when HARROWMEREFEN_STRICT_GL is "1".
    static GlErrors from_environment();

    // Whether an error of this kind means the frame could not be shown.
    static bool stops_the_frame(std::uint32_t error);

    // Takes every pending error from `next` (until it gives 0, GL_NO_ERROR). Fails with the
    // first one that stops the frame (in strict mode: the first of all), naming `where`;
    // reports the others on `report`, each kind once for the life of this object.
    tl::expected<void, FrameworkError> take(const std::function<std::uint32_t()>& next,
                                            std::string_view where, std::FILE* report);

    bool strict() const { return strict_; }

private:
    bool strict_;
    std::set<std::uint32_t> reported_;
};

}  // namespace platform::framework::graphics
