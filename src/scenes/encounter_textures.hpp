#pragma once
// The sprite atlases of a fight, as the encounter world keeps them: header-only, so that the
// combat systems that read it depend on the atlas type alone.

#include <string>
#include <unordered_map>

#include "objects.hpp"

namespace scenes::encounter {

// Sprite sheet name -> a copy of its atlas.
struct EncounterTextures : std::unordered_map<std::string, objects::TextureAtlas> {
    using unordered_map::unordered_map;
};

}  // namespace scenes::encounter
