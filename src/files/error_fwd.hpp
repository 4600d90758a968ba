#pragma once
// Declarations of the loaders' errors, for headers that only name them (a loader's or a
// colour swap's declaration); error.hpp defines them.

namespace files {

class MetadataLoadError;
class LoadError;
class YamlLoadError;

}  // namespace files
