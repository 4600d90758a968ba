#pragma once
// The world: the entity allocator, one storage per registered component type, singleton
// resources and the lazy-update queue. Changes made during a step (creations, deletions,
// queued insertions) take effect at maintain().

#include <memory>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "platform/ecs/entity.hpp"
#include "platform/ecs/lazy_update.hpp"
#include "platform/ecs/storage.hpp"
#include "platform/ecs/type_info.hpp"

namespace platform::ecs {

class ResourceBase {
public:
    virtual ~ResourceBase() = default;
};

template <class T>
class ResourceBox final : public ResourceBase {
public:
    explicit ResourceBox(T v) : value(std::move(v)) {}
    T value;
};

// What the world holds under one type: a storage or a resource (or neither yet).
struct Slot {
    std::unique_ptr<StorageBase> storage;
    std::unique_ptr<ResourceBase> resource;
};

class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Registers T as a component type (again: no change).
    template <class T>
    Storage<T>& register_component() {
        Slot& s = slot_for(type_id<T>());
        if (s.resource) type_clash(type_name<T>());
        if (!s.storage) s.storage = std::make_unique<Storage<T>>(entities_);
        return static_cast<Storage<T>&>(*s.storage);
    }

    // The storage of a registered component type; a fatal stop for any other type.
    template <class T>
    Storage<T>& storage() {
        const Slot* s = find(type_id<T>());
        if (s == nullptr || !s->storage) unregistered(type_name<T>());
        return static_cast<Storage<T>&>(*s->storage);
    }
    template <class T>
    const Storage<T>& storage() const {
        return const_cast<World*>(this)->storage<T>();
    }

    // Inserts or replaces the resource of type T.
    template <class T>
    void insert_resource(T value) {
        Slot& s = slot_for(type_id<T>());
        if (s.storage) type_clash(type_name<T>());
        s.resource = std::make_unique<ResourceBox<T>>(std::move(value));
    }
    template <class T>
    T* try_resource() {
        const Slot* s = find(type_id<T>());
        return s != nullptr && s->resource ? &static_cast<ResourceBox<T>&>(*s->resource).value
                                           : nullptr;
    }
    template <class T>
    const T* try_resource() const {
        return const_cast<World*>(this)->try_resource<T>();
    }
    // The resource of type T; a fatal stop when the world holds none.
    template <class T>
    T& resource() {
        T* r = try_resource<T>();
        if (r == nullptr) missing_resource(type_name<T>());
        return *r;
    }
    template <class T>
    const T& resource() const {
        return const_cast<World*>(this)->resource<T>();
    }
    template <class T>
    void remove_resource() {
        if (Slot* s = find(type_id<T>())) s->resource.reset();
    }

    Entities& entities() { return entities_; }
    const Entities& entities() const { return entities_; }
    LazyUpdate& lazy() { return lazy_; }

    // Creates an entity at once, as if maintained (for building a world outside the systems).
    Entity create() { return entities_.create_now(); }
    // create() with components inserted at once, in the order given.
    template <class... Ts>
    Entity create_with(Ts... components) {
        const Entity e = create();
        (static_cast<void>(storage<Ts>().insert(e, std::move(components))), ...);
        return e;
    }
    tl::expected<void, WrongGeneration> destroy(Entity entity) { return entities_.destroy(entity); }
    bool is_alive(Entity entity) const { return entities_.is_alive(entity); }

    // Applies the creations and deletions since the last maintenance (a deleted entity loses
    // its components now), then the lazy-update queue in the order queued.
    void maintain();

    // The slot of a type, or null; for the dispatcher's access.
    Slot* find(TypeId id) { return id < slots_.size() ? slots_[id].get() : nullptr; }

private:
    Slot& slot_for(TypeId id);
    [[noreturn]] static void unregistered(std::string_view name);
    [[noreturn]] static void missing_resource(std::string_view name);
    [[noreturn]] static void type_clash(std::string_view name);

    Entities entities_;
    LazyUpdate lazy_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

template <class T>
void detail::LazyInsert<T>::apply(World& world) {
    // Refused (and so dropped) when the entity is no longer live.
    static_cast<void>(world.storage<T>().insert(entity, std::move(component)));
}

template <class T>
void detail::LazyRemove<T>::apply(World& world) {
    world.storage<T>().remove(entity);
}

}  // namespace platform::ecs
