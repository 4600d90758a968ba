/*
 * Gives IntParseError a message for each number-error kind, and a debug form that names the struct
 * ParseIntError.
 */
#include "files/collide_error.hpp"

#include "platform/debug_form.hpp"

namespace files::collide {

std::string IntParseError::message() const {
    // InvalidDigit, and any kind the switch does not list, get the same invalid-digit message.
    switch (kind) {
        case Kind::Empty:
            return "cannot parse integer from empty string";
        case Kind::PosOverflow:
            return "number too large to fit in target type";
        case Kind::InvalidDigit:
            break;
    }
    return "invalid digit found in string";
}

std::string IntParseError::debug_form() const {
    return platform::debug::Struct("ParseIntError").raw("kind", kind.name()).str();
}

}  // namespace files::collide
