#pragma once
// Bounds on what data files may ask of the program, checked before anything is allocated
// for them.

#include <cstddef>
#include <cstdint>

namespace platform::framework {

// The largest resource file read, from a folder or a zip archive (declared and actual
// size): far above any file of the game, far below what would exhaust the machine.
inline constexpr std::uint64_t kMaxResourceFileBytes = std::uint64_t{64} << 20;

// The largest texture side where no renderer says otherwise (a context without a window).
inline constexpr std::int32_t kMaxTextureSideWithoutWindow = 16384;

}  // namespace platform::framework
