#include "event_loop.hpp"

#include "platform/framework/graphics/graphics.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace event_loop {

tl::expected<void, FrameworkError> event_loop_run(Context& ctx,
                                                  platform::framework::EventSource& events,
                                                  MainState& state) {
    return run(ctx, events, state,
               [](Context& c) { return platform::framework::graphics::present(c); });
}

}  // namespace event_loop
