#pragma once
// The framework context's declaration, for headers that only take it by reference;
// context.hpp defines it.

namespace platform::framework {

class Context;

}  // namespace platform::framework
