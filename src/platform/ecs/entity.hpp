#pragma once
// Entity handles and the allocator that hands them out.
//
// An entity is an index and a generation. An index freed at maintenance is handed out again,
// the most recently freed first, with its generation raised by one, so a handle that outlives
// its entity never matches the entity that reuses its index.
//
// Liveness: a handle is live from its creation (before the next maintenance too) until the
// maintenance after its deletion. create, destroy and is_alive may be called from systems
// running side by side; the world's create() and maintain() need the world exclusively.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "platform/ecs/bit_set.hpp"

namespace platform::ecs {

class World;

struct Generation {
    std::int32_t value = 1;

    friend bool operator==(Generation, Generation) = default;
    std::string debug_form() const;  // Generation(1)
};

struct Entity {
    std::uint32_t index = 0;
    Generation generation;

    friend bool operator==(Entity, Entity) = default;
    std::string debug_form() const;  // Entity(3, Generation(1))
};

// A handle that does not name a live entity, given to an operation that needs one.
struct WrongGeneration {
    std::string action;  // "delete", "insert"
    Generation actual;   // the generation that the index holds now
    Entity entity;

    std::string message() const;
    std::string debug_form() const;
};

class Entities {
public:
    Entities() = default;
    Entities(const Entities&) = delete;
    Entities& operator=(const Entities&) = delete;

    // A new entity, live at once. Takes the most recently freed index, else a fresh one.
    Entity create();
    // Marks a live entity for deletion at the next maintenance; it stays live until then.
    // Deleting it again before that maintenance succeeds and changes nothing.
    tl::expected<void, WrongGeneration> destroy(Entity entity);
    bool is_alive(Entity entity) const;
    // The entity that holds this index now (or held it last): its current generation.
    Entity entity(std::uint32_t index) const;

    // Live entities as of the last maintenance, by index (joins intersect it).
    const BitSet& settled() const { return alive_; }
    // The entity at an index set in settled().
    Entity settled_entity(std::uint32_t index) const { return {index, {generations_[index]}}; }

private:
    friend class World;
    // With the world held exclusively. create_now: settled at once, as if maintained.
    // apply_changes: creations first, then deletions (each deleted entity once); returns the
    // freed indices.
    Entity create_now();
    std::vector<std::uint32_t> apply_changes();

    Entity allocate();  // under mutex_
    Generation current_generation(std::uint32_t index) const;
    void settle(Entity entity);

    // Settled state: changed only with exclusive access.
    std::vector<std::int32_t> generations_;
    BitSet alive_;

    // Changes since the last maintenance, shared between systems.
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> free_;  // freed indices, most recent last
    std::uint32_t next_index_ = 0;     // the first index never handed out
    std::vector<Entity> created_;
    std::vector<Entity> deleted_;
    std::atomic<std::size_t> created_count_{0};
};

}  // namespace platform::ecs
