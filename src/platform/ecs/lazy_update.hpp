#pragma once
// The lazy-update queue: component changes that systems queue during a step and that the
// world's maintenance applies, in the order queued, after that maintenance's creations and
// deletions. A change for an entity that is no longer live by then is dropped silently.
// Queueing is safe from systems running side by side.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ecs/entity.hpp"

namespace platform::ecs {

class World;

class LazyUpdate {
public:
    LazyUpdate() = default;
    LazyUpdate(const LazyUpdate&) = delete;
    LazyUpdate& operator=(const LazyUpdate&) = delete;

    struct Change {
        explicit Change(Entity e) : entity(e) {}
        virtual ~Change() = default;
        virtual void apply(World& world) = 0;
        Entity entity;
    };

    // Inserts (or replaces) the entity's component at the next maintenance.
    template <class T>
    void insert(Entity entity, T component);
    // Takes the entity's component away at the next maintenance.
    template <class T>
    void remove(Entity entity);

    bool empty() const;
    // Maintenance only: applies and forgets every queued change, in the order queued.
    void apply(World& world);

private:
    void push(std::unique_ptr<Change> change);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Change>> queue_;
};

namespace detail {
template <class T>
struct LazyInsert final : LazyUpdate::Change {
    LazyInsert(Entity e, T c) : Change(e), component(std::move(c)) {}
    void apply(World& world) override;  // defined in world.hpp
    T component;
};
template <class T>
struct LazyRemove final : LazyUpdate::Change {
    using Change::Change;
    void apply(World& world) override;  // defined in world.hpp
};
}  // namespace detail

template <class T>
void LazyUpdate::insert(Entity entity, T component) {
    push(std::make_unique<detail::LazyInsert<T>>(entity, std::move(component)));
}

template <class T>
void LazyUpdate::remove(Entity entity) {
    push(std::make_unique<detail::LazyRemove<T>>(entity));
}

}  // namespace platform::ecs
