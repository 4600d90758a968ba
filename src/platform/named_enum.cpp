/*
 * Builds the error for a name that is none of an enumeration's names, listing each accepted name
 * in backticks.
 */
#include "platform/named_enum.hpp"

namespace platform {

TextError unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string text = "unknown variant `" + std::string(name) + "`, expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comma goes only between names, so an empty list leaves the text ending at "expected
        // one of ".
        if (i > 0) text += ", ";
        text += '`';
        text += names[i];
        text += '`';
    }
    return TextError(std::move(text));
}

}  // namespace platform
