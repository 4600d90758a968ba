#include "platform/framework/context.hpp"

namespace platform::framework {

Context::Context(Filesystem fs) : fs_(std::move(fs)) {}
Context::~Context() = default;

std::unique_ptr<Context> Context::headless(Filesystem fs) {
    return std::unique_ptr<Context>(new Context(std::move(fs)));
}

}  // namespace platform::framework
