#pragma once
// The keyed resource store: one shared, read-only value per (value type, key) for the whole run.
//
// A request names the value type, the key, the framework context and the loader:
//
//   auto files = store.get<files::Files>(ResourceKey::logical("/dos_files.ron"), ctx,
//                                        &files::Files::load);
//   // tl::expected<std::shared_ptr<const files::Files>, StoreGetError<MetadataLoadError>>
//
// A loader has the form
//   tl::expected<Loaded<T>, E> load(ResourceKey key, Store& store, framework::Context& ctx);
// The store runs it on the first request for a key; a success is cached and every later
// request for that type and key returns the same shared value without running any loader; a
// failure is returned as StoreGetError<E>::Loader and nothing is cached. The cache entry is
// chosen by the value type and the key only, never by the loader: two loaders of one type
// (the texture atlas has two) share one entry per key, and whichever runs first provides it.
// A loader may request other resources through the store it is given; a loader that asks,
// directly or not, for the very resource it is loading gets StoreError::AlreadyRegistered.
// The store is used from the main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tl/expected.hpp>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/framework/context.hpp"
#include "platform/out_of_memory.hpp"
#include "platform/store/store_fwd.hpp"

namespace platform::store {

// The key of a resource: a logical name (every key the program makes), or a file path.
class ResourceKey {
public:
    enum class Kind { Logical, Path };

    // A key made from text is always logical.
    ResourceKey(std::string name) : kind_(Kind::Logical), text_(std::move(name)) {}
    ResourceKey(const char* name) : ResourceKey(std::string(name)) {}
    static ResourceKey logical(std::string name) { return ResourceKey(std::move(name)); }
    static ResourceKey path(const std::filesystem::path& path) {
        return ResourceKey(Kind::Path, path.string());
    }

    Kind kind() const { return kind_; }
    bool is_logical() const { return kind_ == Kind::Logical; }
    bool is_path() const { return kind_ == Kind::Path; }
    // The logical name, or the path as text.
    const std::string& text() const { return text_; }

    // Logical("/menu.ron") or Path("/tmp/x")
    std::string debug_form() const;

    friend bool operator==(const ResourceKey&, const ResourceKey&) = default;

private:
    ResourceKey(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

// The store's own failures.
class StoreError {
public:
    enum class Kind {
        RootNotFound,       // the root folder cannot be resolved
        AlreadyRegistered,  // the key is being loaded already (a loader asked for itself)
    };

    static StoreError root_not_found(std::string path) {
        return StoreError(Kind::RootNotFound, std::move(path));
    }
    static StoreError already_registered(const ResourceKey& key) {
        return StoreError(Kind::AlreadyRegistered, key.debug_form());
    }

    Kind kind() const { return kind_; }
    // "root path not found: ./x", "resource already registered: Logical(\"/a.ron\")"
    std::string message() const;
    // RootNotFound("./x"), AlreadyRegistered(Logical("/a.ron"))
    std::string debug_form() const;

    friend bool operator==(const StoreError&, const StoreError&) = default;

private:
    StoreError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind_;
    std::string detail_;
};

// The error of a store request: the store refused, or the loader failed with its own error.
template <class E>
class StoreGetError {
public:
    StoreGetError(StoreError error) : error_(std::move(error)) {}
    static StoreGetError loader(E error) { return StoreGetError(std::move(error), 0); }

    bool is_store() const { return error_.index() == 0; }
    bool is_loader() const { return error_.index() == 1; }
    const StoreError* store_error() const { return std::get_if<StoreError>(&error_); }
    const E* loader_error() const { return std::get_if<E>(&error_); }

    // The loader's message, or the store's.
    std::string message() const {
        return std::visit([](const auto& e) { return e.message(); }, error_);
    }
    // Loader(<loader error's debug form>) or Store(<store error's debug form>)
    std::string debug_form() const {
        const std::string inner = std::visit([](const auto& e) { return e.debug_form(); }, error_);
        return (is_store() ? "Store(" : "Loader(") + inner + ")";
    }

    friend bool operator==(const StoreGetError&, const StoreGetError&) = default;

private:
    StoreGetError(E error, int) : error_(std::in_place_index<1>, std::move(error)) {}
    std::variant<StoreError, E> error_;
};

// What a loader returns on success: the value and the keys it depends on (always empty here:
// nothing is reloaded).
template <class T>
struct Loaded {
    T value;
    std::vector<ResourceKey> dependencies{};
};

class Store;

template <class Loader, class T>
using LoaderResult = std::invoke_result_t<Loader, ResourceKey, Store&, framework::Context&>;
template <class Loader, class T>
using LoaderError = typename LoaderResult<Loader, T>::error_type;

template <class T>
concept HasLoad = requires {
    &T::load;
};

class Store {
public:
    // A store rooted at `root` (the game uses "."): fails when the folder cannot be resolved.
    static tl::expected<Store, StoreError> create(const std::filesystem::path& root);

    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    ~Store();

    const std::filesystem::path& root() const;

    // The shared value of type T under `key`, loaded by `loader` if not yet cached.
    template <class T, class Loader>
    tl::expected<std::shared_ptr<const T>, StoreGetError<LoaderError<Loader, T>>> get(
        const ResourceKey& key, framework::Context& ctx, Loader&& loader);

    // The same with T's own loader, T::load.
    template <HasLoad T>
    auto get(const ResourceKey& key, framework::Context& ctx) {
        return get<T>(key, ctx, &T::load);
    }

    // Is a value of type T cached under `key`?
    template <class T>
    bool contains(const ResourceKey& key) const {
        return find(std::type_index(typeid(T)), key) != nullptr;
    }

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);

    const std::shared_ptr<const void>* find(std::type_index type, const ResourceKey& key) const;
    // Marks (type, key) as loading; false if it already is.
    bool begin_load(std::type_index type, const ResourceKey& key);
    void end_load(std::type_index type, const ResourceKey& key);
    void insert(std::type_index type, const ResourceKey& key, std::shared_ptr<const void> value);

    std::unique_ptr<Impl> impl_;
};

template <class T, class Loader>
tl::expected<std::shared_ptr<const T>, StoreGetError<LoaderError<Loader, T>>> Store::get(
    const ResourceKey& key, framework::Context& ctx, Loader&& loader) {
    using E = LoaderError<Loader, T>;
    static_assert(std::is_same_v<typename LoaderResult<Loader, T>::value_type, Loaded<T>>,
                  "the loader must return tl::expected<Loaded<T>, E>");
    const std::type_index type(typeid(T));
    if (const auto* cached = find(type, key)) return std::static_pointer_cast<const T>(*cached);
    if (!begin_load(type, key))
        return tl::unexpected(StoreGetError<E>(StoreError::already_registered(key)));
    // The loader may make requests of its own, which change the cache; no reference into it
    // is held across the call.
    struct Loading {
        Store& store;
        std::type_index type;
        const ResourceKey& key;
        ~Loading() { store.end_load(type, key); }
    };
    auto result = [&] {
        Loading loading{*this, type, key};
        // A failed allocation while the loader runs names the resource.
        const out_of_memory::Activity activity("while loading", key.text());
        return std::invoke(std::forward<Loader>(loader), ResourceKey(key), *this, ctx);
    }();
    if (!result) return tl::unexpected(StoreGetError<E>::loader(std::move(result.error())));
    auto value = std::make_shared<const T>(std::move(result->value));
    insert(type, key, value);
    return value;
}

}  // namespace platform::store
