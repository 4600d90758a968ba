/*
 * Implements the untyped side of the resource store: a cache from (value type, key) to
 * `std::shared_ptr<const void>`, a set of entries being loaded, and the resolved root folder.
 * `Store::get` calls `find`, then `begin_load`, runs the loader, calls `end_load` and, on success,
 * `insert`; the loading set is what makes a loader that requests its own resource fail. It also
 * renders store errors as messages and debug forms.
 */
#include "platform/store/store.hpp"

#include <system_error>

#include "platform/debug_form.hpp"

namespace platform::store {

std::string ResourceKey::debug_form() const {
    return debug::tuple(kind_ == Kind::Logical ? "Logical" : "Path", text_);
}

std::string StoreError::message() const {
    switch (kind_) {
        case Kind::RootNotFound:
            return "root path not found: " + detail_;
        case Kind::AlreadyRegistered:
            return "resource already registered: " + detail_;
    }
    // Reached only for a `kind_` outside the two listed kinds; then the bare detail is returned.
    return detail_;
}

std::string StoreError::debug_form() const {
    switch (kind_) {
        case Kind::RootNotFound:
            return debug::tuple("RootNotFound", detail_);
        case Kind::AlreadyRegistered:
            return debug::wrap("AlreadyRegistered", detail_);
    }
    return detail_;
}

namespace {
// Equality compares the type, the key's kind and its text, so Logical("x") and Path("x") are
// different entries.
struct EntryKey {
    std::type_index type;
    ResourceKey key;
    friend bool operator==(const EntryKey&, const EntryKey&) = default;
};

struct EntryHash {
    std::size_t operator()(const EntryKey& e) const {
        const std::size_t h = std::hash<std::string>{}(e.key.text());
        // Entries that differ only in type or kind usually get different hashes; those that
        // collide are told apart by `operator==`.
        return h ^ (e.type.hash_code() * 0x9E3779B97F4A7C15ull) ^ std::size_t(e.key.kind());
    }
};
}  // namespace

struct Store::Impl {
    std::filesystem::path root;
    // Values are stored without their type; `get` casts them back, which matches because the type
    // is part of the key.
    std::unordered_map<EntryKey, std::shared_ptr<const void>, EntryHash> values;
    std::unordered_set<EntryKey, EntryHash> loading;
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

tl::expected<Store, StoreError> Store::create(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(root, ec);
    // `canonical` fails for a path that does not exist, and `is_directory` rejects a file; `ec` is
    // checked after each call.
    if (ec || !std::filesystem::is_directory(resolved, ec) || ec) {
        return tl::unexpected(StoreError::root_not_found(root.string()));
    }
    auto impl = std::make_unique<Impl>();
    impl->root = std::move(resolved);
    return Store(std::move(impl));
}

const std::filesystem::path& Store::root() const { return impl_->root; }

const std::shared_ptr<const void>* Store::find(std::type_index type, const ResourceKey& key) const {
    const auto it = impl_->values.find(EntryKey{type, key});
    return it == impl_->values.end() ? nullptr : &it->second;
}

bool Store::begin_load(std::type_index type, const ResourceKey& key) {
    // `second` is false when the entry is already being loaded, which `get` reports as
    // AlreadyRegistered.
    return impl_->loading.insert(EntryKey{type, key}).second;
}

void Store::end_load(std::type_index type, const ResourceKey& key) {
    impl_->loading.erase(EntryKey{type, key});
}

void Store::insert(std::type_index type, const ResourceKey& key,
                   std::shared_ptr<const void> value) {
    // An entry already present under the same type and key is replaced.
    impl_->values.insert_or_assign(EntryKey{type, key}, std::move(value));
}

}  // namespace platform::store
