/*
 * Maps each error kind to two names: a variant name used by debug_form and a prefix used by
 * message. message joins the prefix and the text. debug_form wraps the quoted text in the variant
 * name. Kind::Other, and any value not listed, falls back to the custom names.
 */
#include "platform/framework/error.hpp"

#include "platform/debug_form.hpp"

namespace platform::framework {

namespace {
struct Names {
    std::string_view variant;
    std::string_view prefix;
};

Names names(FrameworkError::Kind kind) {
    switch (kind) {
        case FrameworkError::Kind::Filesystem:
            return {"FilesystemError", "Filesystem error: "};
        case FrameworkError::Kind::ResourceNotFound:
            return {"ResourceNotFound", "Resource not found: "};
        case FrameworkError::Kind::Config:
            return {"ConfigError", "Config error: "};
        case FrameworkError::Kind::Window:
            return {"WindowError", "Window creation error: "};
        case FrameworkError::Kind::Render:
            return {"RenderError", "Render error: "};
        case FrameworkError::Kind::Other:
            break;
    }
    return {"CustomError", "Custom error: "};
}
}  // namespace

// For example, a Config error whose text is "x: bad" reads "Config error: x: bad".
std::string FrameworkError::message() const { return std::string(names(kind_).prefix) + text_; }

std::string FrameworkError::debug_form() const {
    return debug::wrap(names(kind_).variant, debug::quote(text_));
}

}  // namespace platform::framework
