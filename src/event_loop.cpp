/*
 * Runs the generic frame loop with the graphics module's present as the present step.
 */
#include "event_loop.hpp"

#include "platform/framework/graphics/graphics.hpp"
#include "platform/out_of_memory.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace event_loop {

tl::expected<void, FrameworkError> event_loop_run(Context& ctx,
                                                  platform::framework::EventSource& events,
                                                  MainState& state) {
    // The activity label is held for the whole run of the loop.
    const platform::out_of_memory::Activity frames("in the frame loop");
    return run(ctx, events, state,
               [](Context& c) { return platform::framework::graphics::present(c); });
}

}  // namespace event_loop
