#pragma once
// What a system may touch, declared on its type, and the view of the world it runs with.
//
//   struct MovementSystem {
//       using Reads = std::tuple<Velocity>;
//       using Writes = std::tuple<Position>;
//       void run(ecs::SystemData<Reads, Writes>& data) {
//           auto& positions = data.write<Position>();
//           for (auto [p, v] : ecs::join(positions, data.read<Velocity>())) ...
//       }
//   };
//
// Reads and Writes list component types and resource types alike (either may be omitted: an
// empty list). The view hands out only what is declared: read<T>/resource<T> for a type in
// either list, write<T>/resource_mut<T> for a type in Writes; anything else does not compile.
// The allocator and the lazy-update queue are always at hand and never a conflict. Every
// declared type is looked up when the system starts; one the world does not hold is a fatal
// stop naming the system and the type.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/entity.hpp"
#include "platform/ecs/lazy_update.hpp"
#include "platform/ecs/storage.hpp"
#include "platform/ecs/type_info.hpp"
#include "platform/ecs/world.hpp"

namespace platform::ecs {

namespace detail {

template <class T, class... Ts>
constexpr std::size_t index_of() {
    constexpr std::array<bool, sizeof...(Ts) + 1> same{std::is_same_v<T, Ts>..., true};
    std::size_t i = 0;
    while (!same[i]) ++i;
    return i;
}

template <class S, class = void>
struct reads_of {
    using type = std::tuple<>;
};
template <class S>
struct reads_of<S, std::void_t<typename S::Reads>> {
    using type = typename S::Reads;
};
template <class S, class = void>
struct writes_of {
    using type = std::tuple<>;
};
template <class S>
struct writes_of<S, std::void_t<typename S::Writes>> {
    using type = typename S::Writes;
};

template <class Tuple>
struct type_ids;
template <class... Ts>
struct type_ids<std::tuple<Ts...>> {
    static std::vector<TypeId> get() { return {type_id<Ts>()...}; }
};

[[noreturn]] void missing_for_system(std::string_view system, std::string_view type);
[[noreturn]] void wrong_kind(std::string_view system, std::string_view type, bool want_storage);

}  // namespace detail

template <class S>
using ReadsOf = typename detail::reads_of<S>::type;
template <class S>
using WritesOf = typename detail::writes_of<S>::type;

template <class Reads, class Writes>
class SystemData;

template <class... R, class... W>
class SystemData<std::tuple<R...>, std::tuple<W...>> {
    template <class T>
    static constexpr bool readable = (std::is_same_v<T, R> || ...) || (std::is_same_v<T, W> || ...);
    template <class T>
    static constexpr bool writable = (std::is_same_v<T, W> || ...);

public:
    SystemData(World& world, std::string_view system)
        : world_(&world),
          system_(system),
          slots_{resolve<R>(world, system)..., resolve<W>(world, system)...} {}

    template <class T>
    const Storage<T>& read() const {
        static_assert(readable<T>, "the system does not declare this type in Reads or Writes");
        return storage_of<T>();
    }
    template <class T>
    Storage<T>& write() {
        static_assert(writable<T>, "the system does not declare this type in Writes");
        return storage_of<T>();
    }
    template <class T>
    const T& resource() const {
        static_assert(readable<T>, "the system does not declare this type in Reads or Writes");
        return resource_of<T>();
    }
    template <class T>
    T& resource_mut() {
        static_assert(writable<T>, "the system does not declare this type in Writes");
        return resource_of<T>();
    }

    Entities& entities() const { return world_->entities(); }
    LazyUpdate& lazy() const { return world_->lazy(); }

private:
    template <class T>
    static Slot* resolve(World& world, std::string_view system) {
        Slot* s = world.find(type_id<T>());
        if (s == nullptr || (!s->storage && !s->resource)) {
            detail::missing_for_system(system, type_name<T>());
        }
        return s;
    }

    template <class T>
    Slot& slot_of() const {
        if constexpr ((std::is_same_v<T, W> || ...)) {
            return *slots_[sizeof...(R) + detail::index_of<T, W...>()];
        } else {
            return *slots_[detail::index_of<T, R...>()];
        }
    }
    template <class T>
    Storage<T>& storage_of() const {
        Slot& s = slot_of<T>();
        if (!s.storage) detail::wrong_kind(system_, type_name<T>(), true);
        return static_cast<Storage<T>&>(*s.storage);
    }
    template <class T>
    T& resource_of() const {
        Slot& s = slot_of<T>();
        if (!s.resource) detail::wrong_kind(system_, type_name<T>(), false);
        return static_cast<ResourceBox<T>&>(*s.resource).value;
    }

    World* world_;
    std::string_view system_;
    std::array<Slot*, sizeof...(R) + sizeof...(W)> slots_;
};

// The view a system of type S runs with.
template <class S>
using DataOf = SystemData<ReadsOf<S>, WritesOf<S>>;

}  // namespace platform::ecs
