/*
 * Gives the atlas builder's too-small error its user message, asking for a larger power-of-two
 * side, and its debug form.
 */
#include "files/error.hpp"

#include <fmt/format.h>

namespace files {

std::string TextureSizeTooSmall::message() const {
    return fmt::format("Increase texture size {} to the next power of 2", texture_size);
}

std::string TextureSizeTooSmall::debug_form() const {
    return platform::debug::Struct("TextureSizeTooSmall").field("texture_size", texture_size).str();
}

}  // namespace files
