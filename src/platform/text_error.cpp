#include "platform/text_error.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/debug_form.hpp"

namespace platform {

TextError TextError::at_offset(std::string_view text, std::size_t offset, std::string message) {
    // An offset past the end is clamped, so the loop reads only bytes of the text.
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return TextError(std::move(message), line, column);
}

TextError TextError::too_long(std::size_t bytes, std::size_t limit) {
    return TextError(
        fmt::format("a text of {} bytes, more than the {} that the reader takes", bytes, limit));
}

TextError TextError::naming(std::string_view resource) && {
    message_ = fmt::format("{}: {}", resource, message_);
    return std::move(*this);
}

std::string TextError::message() const {
    if (line_ == 0) return message_;
    return fmt::format("{}:{}: {}", line_, column_, message_);
}

std::string TextError::debug_form() const {
    return debug::Struct("Error")
        .field("message", message_)
        .field("line", line_)
        .field("column", column_)
        .str();
}

}  // namespace platform
