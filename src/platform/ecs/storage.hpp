#pragma once
// One typed storage per component type: a slot per entity index and a presence mask.
//
// A lookup by handle finds a component only if the storage holds one at the handle's index and
// the handle is live. Components of deleted entities stay until the maintenance that ends the
// entity, which erases them from every storage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "platform/ecs/bit_set.hpp"
#include "platform/ecs/entity.hpp"
#include "platform/ecs/type_info.hpp"

namespace platform::ecs {

class StorageBase {
public:
    explicit StorageBase(std::string_view name) : name_(name) {}
    virtual ~StorageBase() = default;
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    std::string_view name() const { return name_; }
    const BitSet& mask() const { return mask_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool has_index(std::uint32_t index) const { return mask_.test(index); }

    virtual void erase_index(std::uint32_t index) = 0;
    virtual void clear() = 0;

protected:
    BitSet mask_;
    std::size_t count_ = 0;

private:
    std::string_view name_;
};

template <class T>
class Storage final : public StorageBase {
public:
    using Component = T;

    explicit Storage(const Entities& entities)
        : StorageBase(type_name<T>()), entities_(&entities) {}

    const T* get(Entity entity) const {
        return has_index(entity.index) && entities_->is_alive(entity) ? &*slots_[entity.index]
                                                                      : nullptr;
    }
    T* get(Entity entity) { return const_cast<T*>(std::as_const(*this).get(entity)); }
    bool contains(Entity entity) const { return get(entity) != nullptr; }

    // Inserts or replaces the entity's component; refused for a handle that is not live.
    tl::expected<void, WrongGeneration> insert(Entity entity, T value) {
        if (!entities_->is_alive(entity)) {
            return tl::unexpected(
                WrongGeneration{"insert", entities_->entity(entity.index).generation, entity});
        }
        put(entity.index, std::move(value));
        return {};
    }

    // Takes the entity's component away, if the handle is live and it has one.
    std::optional<T> remove(Entity entity) {
        if (!contains(entity)) return std::nullopt;
        std::optional<T> out = std::move(slots_[entity.index]);
        erase_index(entity.index);
        return out;
    }

    void erase_index(std::uint32_t index) override {
        if (!has_index(index)) return;
        slots_[index].reset();
        mask_.reset(index);
        --count_;
    }
    void clear() override {
        for (auto& slot : slots_) slot.reset();
        mask_.clear();
        count_ = 0;
    }

    // By index, for joins: only for an index set in mask().
    const T& at_index(std::uint32_t index) const { return *slots_[index]; }
    T& at_index(std::uint32_t index) { return *slots_[index]; }

private:
    void put(std::uint32_t index, T&& value) {
        if (index >= slots_.size()) slots_.resize(index + 1);
        if (!slots_[index]) {
            mask_.set(index);
            ++count_;
        }
        slots_[index] = std::move(value);
    }

    const Entities* entities_;
    std::vector<std::optional<T>> slots_;
};

}  // namespace platform::ecs
