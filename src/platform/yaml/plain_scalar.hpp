#pragma once
// What a plain (unquoted, untagged) YAML scalar resolves to under the core schema, classified
// by a plain scan: no regular expression, no recursion, time linear in the length.

#include <string_view>

namespace platform::yaml {

// True when the plain scalar resolves to something other than a string: null ("", "~",
// "null" ...), a boolean ("true", "False" ...), an integer (decimal with an optional sign,
// "0o" octal, "0x" hexadecimal), a float ("1.5", "-.5e3", ".inf", ".NaN" ...).
bool plain_scalar_is_not_text(std::string_view scalar);

}  // namespace platform::yaml
