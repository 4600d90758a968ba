/*
 * Sorts the errors OpenGL reports into those that fail the frame and those that are only reported.
 * take drains the error queue through the caller's next function. It keeps the first failing error
 * and prints each non-failing kind at most once. stops_the_frame and the strict flag decide which
 * errors fail.
 */
#include "platform/framework/graphics/gl_errors.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::framework::graphics {

namespace {

// These are the three error values that stops_the_frame treats as fatal; error_name uses them too.
constexpr std::uint32_t kOutOfMemory = 0x0505;
constexpr std::uint32_t kInvalidFramebufferOperation = 0x0506;
constexpr std::uint32_t kContextLost = 0x0507;

std::string_view error_name(std::uint32_t e) {
    switch (e) {
        case 0x0500:
            return "GL_INVALID_ENUM";
        case 0x0501:
            return "GL_INVALID_VALUE";
        case 0x0502:
            return "GL_INVALID_OPERATION";
        case 0x0503:
            return "GL_STACK_OVERFLOW";
        case 0x0504:
            return "GL_STACK_UNDERFLOW";
        case kOutOfMemory:
            return "GL_OUT_OF_MEMORY";
        case kInvalidFramebufferOperation:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case kContextLost:
            return "GL_CONTEXT_LOST";
        default:
            return "an unknown error";
    }
}

}  // namespace

GlErrors GlErrors::from_environment() {
    const char* v = std::getenv(kStrictGlVariable);
    // Only the exact value "1" turns strict mode on; "true" or "yes" leave it off.
    return GlErrors(v != nullptr && std::string_view(v) == "1");
}

bool GlErrors::stops_the_frame(std::uint32_t e) {
    return e == kOutOfMemory || e == kInvalidFramebufferOperation || e == kContextLost;
}

tl::expected<void, FrameworkError> GlErrors::take(const std::function<std::uint32_t()>& next,
                                                  std::string_view where, std::FILE* report) {
    std::optional<std::uint32_t> failure;
    // A driver that keeps reporting would otherwise hold us here; OpenGL keeps one flag per
    // kind, so a handful of reads empties it.
    for (int reads = 0; reads < 64; ++reads) {
        const std::uint32_t e = next();
        if (e == 0) break;
        if (strict_ || stops_the_frame(e)) {
            // Only the first failing error is kept, but the loop goes on to empty the queue.
            if (!failure) failure = e;
            continue;
        }
        // insert runs before the null check, so a kind seen with no report stream counts as
        // reported and is never printed later.
        if (reported_.insert(e).second && report != nullptr) {
            std::fputs(fmt::format("OpenGL error 0x{:x} ({}) {}; going on (each kind is reported "
                                   "once)\n",
                                   e, error_name(e), where)
                           .c_str(),
                       report);
        }
    }
    // Example, not strict: GL_INVALID_ENUM, then GL_OUT_OF_MEMORY, then GL_INVALID_ENUM, then 0.
    // The first is printed once, the second becomes the failure, the third is already reported,
    // and the result names the out-of-memory error.
    if (failure) {
        return tl::unexpected(FrameworkError::render(
            fmt::format("OpenGL error 0x{:x} ({}) {}", *failure, error_name(*failure), where)));
    }
    return {};
}

}  // namespace platform::framework::graphics
