/*
 * Implements the world's slot registry, which grows on demand, its fatal messages, and maintain,
 * which applies entity changes, erases each freed index from every storage, then runs the lazy
 * queue.
 */
#include "platform/ecs/world.hpp"

#include <string>

#include "platform/fatal.hpp"

namespace platform::ecs {

Slot& World::slot_for(TypeId id) {
    if (id >= slots_.size()) slots_.resize(id + 1);
    if (!slots_[id]) slots_[id] = std::make_unique<Slot>();
    return *slots_[id];
}

void World::unregistered(std::string_view name) {
    fatal("component " + std::string(name) + " is not registered with the world");
}

void World::missing_resource(std::string_view name) {
    fatal("resource " + std::string(name) + " is missing from the world");
}

void World::type_clash(std::string_view name) {
    fatal(std::string(name) + " cannot be both a component and a resource of the world");
}

void World::maintain() {
    const std::vector<std::uint32_t> freed = entities_.apply_changes();
    if (!freed.empty()) {
        for (auto& s : slots_) {
            if (!s || !s->storage) continue;
            for (std::uint32_t index : freed) s->storage->erase_index(index);
        }
    }
    // This runs after the erasure, so a queued insert for a deleted entity is refused.
    lazy_.apply(*this);
}

}  // namespace platform::ecs
