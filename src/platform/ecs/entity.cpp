/*
 * Implements the entity allocator. allocate picks a recycled or fresh index under the mutex.
 * create queues the handle in created_, so it is live before maintenance, while create_now settles
 * it at once. is_alive checks the settled generations and bits first, then the pending creations
 * under the lock. destroy only records deletions; apply_changes settles creations, then frees each
 * deleted index whose generation still matches.
 */
#include "platform/ecs/entity.hpp"

#include <algorithm>

#include "platform/debug_form.hpp"

namespace platform::ecs {

std::string Generation::debug_form() const { return debug::tuple("Generation", value); }

std::string Entity::debug_form() const { return debug::tuple("Entity", index, generation); }

std::string WrongGeneration::message() const {
    return "cannot " + action + " " + entity.debug_form() + ": the index now holds " +
           actual.debug_form();
}

std::string WrongGeneration::debug_form() const {
    return debug::Struct("WrongGeneration")
        .field("action", action)
        .field("actual", actual)
        .field("entity", entity)
        .str();
}

Entity Entities::allocate() {
    if (!free_.empty()) {
        // Takes the most recently freed index; a freed index was settled, so generations_ covers
        // it. Example: index 5 freed at generation 3 comes back as (5, 4).
        const std::uint32_t index = free_.back();
        free_.pop_back();
        // Generations wrap rather than overflow; 2^32 reuses of one index never happen.
        const auto next =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(generations_[index]) + 1u);
        return {index, {next}};
    }
    // A fresh index always starts at generation 1.
    return {next_index_++, {1}};
}

Entity Entities::create() {
    std::lock_guard lock(mutex_);
    const Entity entity = allocate();
    created_.push_back(entity);
    // This release store pairs with the acquire loads in is_alive and entity: a nonzero count
    // tells readers to search created_ under the lock.
    created_count_.store(created_.size(), std::memory_order_release);
    return entity;
}

void Entities::settle(Entity entity) {
    // Indices that the resize skips read generation 0 until they are settled themselves.
    if (entity.index >= generations_.size()) generations_.resize(entity.index + 1, 0);
    generations_[entity.index] = entity.generation.value;
    alive_.set(entity.index);
}

Entity Entities::create_now() {
    Entity entity;
    {
        std::lock_guard lock(mutex_);
        entity = allocate();
    }
    // settle runs outside the lock because it touches only settled state, which the world holds
    // exclusively here.
    settle(entity);
    return entity;
}

bool Entities::is_alive(Entity entity) const {
    // generations_ is read only when the bit is set, and settle sets the bit only after sizing
    // generations_ to cover the index.
    if (alive_.test(entity.index) && generations_[entity.index] == entity.generation.value) {
        return true;
    }
    // With no pending creations there is nothing more to search, so the lock is skipped.
    if (created_count_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard lock(mutex_);
    return std::find(created_.begin(), created_.end(), entity) != created_.end();
}

Generation Entities::current_generation(std::uint32_t index) const {
    return {index < generations_.size() ? generations_[index] : 0};
}

Entity Entities::entity(std::uint32_t index) const {
    // A pending creation wins over the settled generation: if index 5 sits settled at generation 2
    // and is handed out again at 3, this returns (5, 3).
    if (created_count_.load(std::memory_order_acquire) != 0) {
        std::lock_guard lock(mutex_);
        for (const Entity& e : created_) {
            if (e.index == index) return e;
        }
    }
    return {index, current_generation(index)};
}

tl::expected<void, WrongGeneration> Entities::destroy(Entity entity) {
    if (!is_alive(entity)) {
        return tl::unexpected(
            WrongGeneration{"delete", this->entity(entity.index).generation, entity});
    }
    std::lock_guard lock(mutex_);
    // A repeated destroy is recorded again; apply_changes drops it.
    deleted_.push_back(entity);
    return {};
}

std::vector<std::uint32_t> Entities::apply_changes() {
    std::lock_guard lock(mutex_);
    // Creations are settled first, so an entity created and destroyed in the same step is found
    // alive below and freed.
    for (const Entity& e : created_) settle(e);
    created_.clear();
    created_count_.store(0, std::memory_order_release);

    std::vector<std::uint32_t> freed;
    for (const Entity& e : deleted_) {
        // A second deletion of the same entity finds it already gone.
        if (!alive_.test(e.index) || generations_[e.index] != e.generation.value) continue;
        alive_.reset(e.index);
        free_.push_back(e.index);
        freed.push_back(e.index);
    }
    deleted_.clear();
    return freed;
}

}  // namespace platform::ecs
