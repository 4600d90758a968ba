/*
 * Builds the two common kinds of I/O error and writes any error as a debug struct. The debug
 * struct shows the kind by its bare name from io_error_kind_name and the message as a field.
 */
#include "platform/io_error.hpp"

#include "platform/debug_form.hpp"

namespace platform {

IoError IoError::unexpected_eof() {
    return IoError(IoErrorKind::UnexpectedEof, "failed to fill whole buffer");
}

IoError IoError::corrupt(std::string what) {
    return IoError(IoErrorKind::InvalidData, std::move(what));
}

std::string_view io_error_kind_name(IoErrorKind kind) {
    switch (kind) {
        case IoErrorKind::UnexpectedEof:
            return "UnexpectedEof";
        case IoErrorKind::InvalidData:
            return "InvalidData";
        case IoErrorKind::Other:
            return "Other";
    }
    // This is reached only by a value cast into IoErrorKind outside its three enumerators, and
    // such a value reads as Other.
    return "Other";
}

std::string IoError::debug_form() const {
    return debug::Struct("Error")
        .raw("kind", io_error_kind_name(kind_))
        .field("message", message_)
        .str();
}

}  // namespace platform
