#pragma once
// Declarations of the store's types, for headers that only name them (a loader's
// declaration); store.hpp defines them.

namespace platform::store {

class ResourceKey;
class StoreError;
template <class E>
class StoreGetError;
template <class T>
struct Loaded;
class Store;

}  // namespace platform::store
