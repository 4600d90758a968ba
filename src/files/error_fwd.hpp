#pragma once
// Declarations of the loaders' errors, for headers that only name them (a loader's or a
// colour swap's declaration); error.hpp defines them, collide_load_error.hpp the collision-point
// loader's.

namespace files {

class MetadataLoadError;
class LoadError;
class YamlLoadError;
template <class CollideError>
class BasicCollideLoadError;

}  // namespace files
