#pragma once
// The error of the YAML reader: the text readers' error, with its position.

#include "platform/text_error.hpp"

namespace platform::yaml {

using Error = platform::TextError;

}  // namespace platform::yaml
