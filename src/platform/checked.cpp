/*
 * Builds the text of an out-of-range stop: Words::say phrases the length and the index in the form
 * the caller chose, and out_of_range prefixes it and hands it to platform::fatal.
 */
#include "platform/checked.hpp"

#include <fmt/format.h>

#include "platform/fatal.hpp"

namespace platform::checked {

std::string Words::say(std::size_t length, std::string_view index) const {
    switch (form_) {
        case Form::Counted:
            return fmt::format("the {} has {} {} but the index is {}", first_, length, second_,
                               index);
        case Form::IndexFirst:
            return fmt::format("the index is {} but the length is {}{}", index, length, first_);
        case Form::Len:
            // Len uses the plain wording after the switch.
            break;
    }
    return fmt::format("the len is {} but the index is {}", length, index);
}

void out_of_range(std::size_t length, std::string_view index, const Words& words) {
    platform::fatal("index out of range: " + words.say(length, index));
}

}  // namespace platform::checked
