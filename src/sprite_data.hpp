#pragma once
// The animations of every unit kind of a fight, as the encounter world keeps them.

#include <string>
#include <unordered_map>

#include "files/animation.hpp"

namespace animation {

// Unit kind name ("knight", "dagger") -> that kind's whole animation file.
struct SpriteData : std::unordered_map<std::string, files::AnimationMap> {
    using unordered_map::unordered_map;
};

}  // namespace animation
