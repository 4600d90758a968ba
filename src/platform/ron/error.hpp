#pragma once
// The error of the object-notation reader: the text readers' error, with its position.

#include "platform/text_error.hpp"

namespace platform::ron {

using Error = platform::TextError;

}  // namespace platform::ron
