/*
 * Guards the deferred-change queue with a mutex; apply swaps the queue out under the lock and then
 * runs each change without holding it.
 */
#include "platform/ecs/lazy_update.hpp"

#include "platform/ecs/world.hpp"

namespace platform::ecs {

void LazyUpdate::push(std::unique_ptr<Change> change) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(change));
}

bool LazyUpdate::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

void LazyUpdate::apply(World& world) {
    std::vector<std::unique_ptr<Change>> changes;
    {
        std::lock_guard lock(mutex_);
        // A change that queues more changes does not deadlock; those wait for the next apply.
        changes.swap(queue_);
    }
    for (auto& change : changes) change->apply(world);
}

}  // namespace platform::ecs
