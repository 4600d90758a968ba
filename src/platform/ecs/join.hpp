#pragma once
// Joins: visit the entities that hold every required source, in ascending index order.
//
//   for (auto [entity, position, velocity] : join(entities, positions, velocities)) ...
//
// Sources: a storage (const: yields const T&, mutable: T&), the allocator (yields the Entity;
// its mask is the entities live as of the last maintenance), maybe(storage) (yields a pointer,
// null when absent, never restricts) and without(storage) (yields nothing, excludes holders).
// At least one source must be required. Taking the visited entity's component away (from any
// storage, joined or not) is fine once its reference is no longer used; inserting into a joined
// storage while joining it is not.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>

#include "platform/ecs/bit_set.hpp"
#include "platform/ecs/entity.hpp"
#include "platform/ecs/storage.hpp"

namespace platform::ecs {

namespace detail {

enum class Role { Required, Optional, Excluded };

template <class S>
struct StorageSource {
    static constexpr Role role = Role::Required;
    S* storage;
    const BitSet& mask() const { return storage->mask(); }
    auto fetch(std::uint32_t i) const {
        return std::tuple<decltype(storage->at_index(i))>(storage->at_index(i));
    }
};

struct EntitiesSource {
    static constexpr Role role = Role::Required;
    const Entities* entities;
    const BitSet& mask() const { return entities->settled(); }
    std::tuple<Entity> fetch(std::uint32_t i) const { return {entities->settled_entity(i)}; }
};

template <class S>
struct MaybeSource {
    static constexpr Role role = Role::Optional;
    S* storage;
    const BitSet& mask() const { return storage->mask(); }
    auto fetch(std::uint32_t i) const {
        using Ptr = decltype(&storage->at_index(i));
        return std::tuple<Ptr>(storage->has_index(i) ? &storage->at_index(i) : nullptr);
    }
};

template <class S>
struct WithoutSource {
    static constexpr Role role = Role::Excluded;
    const S* storage;
    const BitSet& mask() const { return storage->mask(); }
    std::tuple<> fetch(std::uint32_t) const { return {}; }
};

template <class S>
requires std::derived_from<std::remove_const_t<S>, StorageBase> StorageSource<S> source(
    S& storage) {
    return {&storage};
}
inline EntitiesSource source(const Entities& entities) { return {&entities}; }
inline EntitiesSource source(Entities& entities) { return {&entities}; }
template <class S>
MaybeSource<S> source(MaybeSource<S> s) {
    return s;
}
template <class S>
WithoutSource<S> source(WithoutSource<S> s) {
    return s;
}

}  // namespace detail

template <class S>
detail::MaybeSource<S> maybe(S& storage) {
    return {&storage};
}
template <class S>
detail::WithoutSource<S> without(const S& storage) {
    return {&storage};
}

template <class... Sources>
class Join {
    static_assert(((Sources::role == detail::Role::Required) || ...),
                  "a join needs at least one storage or the allocator that is not maybe/without");

public:
    explicit Join(Sources... sources) : sources_(sources...) {
        std::size_t words = std::numeric_limits<std::size_t>::max();
        std::apply(
            [&](const auto&... s) {
                auto limit = [&](const auto& one) {
                    if constexpr (std::decay_t<decltype(one)>::role == detail::Role::Required) {
                        words = std::min(words, one.mask().word_count());
                    }
                };
                (limit(s), ...);
            },
            sources_);
        words_ = words;
    }

    class Iterator {
    public:
        Iterator(const Join* join, std::size_t word) : join_(join), word_(word) {
            if (word_ < join_->words_) {
                bits_ = join_->word(word_);
                settle();
            }
        }
        auto operator*() const {
            const std::uint32_t i = index();
            return std::apply([i](const auto&... s) { return std::tuple_cat(s.fetch(i)...); },
                              join_->sources_);
        }
        Iterator& operator++() {
            bits_ &= bits_ - 1;
            settle();
            return *this;
        }
        bool operator==(const Iterator& other) const {
            return word_ == other.word_ && bits_ == other.bits_;
        }
        std::uint32_t index() const {
            return static_cast<std::uint32_t>(word_ * BitSet::kWordBits +
                                              static_cast<std::size_t>(std::countr_zero(bits_)));
        }

    private:
        // Moves to the next word with a member when the current one is used up.
        void settle() {
            while (bits_ == 0 && ++word_ < join_->words_) bits_ = join_->word(word_);
            if (bits_ == 0) word_ = join_->words_;
        }

        const Join* join_;
        std::size_t word_;
        BitSet::Word bits_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, words_); }

private:
    BitSet::Word word(std::size_t w) const {
        BitSet::Word out = ~BitSet::Word{0};
        std::apply(
            [&](const auto&... s) {
                auto narrow = [&](const auto& one) {
                    constexpr detail::Role role = std::decay_t<decltype(one)>::role;
                    if constexpr (role == detail::Role::Required) {
                        out &= one.mask().word(w);
                    } else if constexpr (role == detail::Role::Excluded) {
                        out &= ~one.mask().word(w);
                    }
                };
                (narrow(s), ...);
            },
            sources_);
        return out;
    }

    std::tuple<Sources...> sources_;
    std::size_t words_ = 0;
};

template <class... Args>
auto join(Args&&... args) {
    return Join<decltype(detail::source(args))...>(detail::source(args)...);
}

}  // namespace platform::ecs
