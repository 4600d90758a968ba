/*
 * Builds Rect's debug text with debug::Struct, naming its four fields in declaration order.
 */
#include "platform/framework/graphics/types.hpp"

#include "platform/debug_form.hpp"

namespace platform::framework::graphics {

std::string Rect::debug_form() const {
    return debug::Struct("Rect").field("x", x).field("y", y).field("w", w).field("h", h).str();
}

}  // namespace platform::framework::graphics
