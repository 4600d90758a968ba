#pragma once
// The knights' colour lists of "/palettes.yaml": the names under which each knight finds its
// three colours, and which its units carry as their palette name.

#include <array>
#include <cstddef>
#include <string_view>

namespace combat::knight_palettes {

// Per player index 0 to 3.
inline constexpr std::array<std::string_view, 4> kPlayers{"blue_knight", "green_knight",
                                                          "red_knight", "orange_knight"};
// The computer's knight in a one-player fight.
inline constexpr std::string_view kBlackKnight = "black_knight";
// Every knight's, the players' first.
inline constexpr std::array<std::string_view, 5> kAll{kPlayers[0], kPlayers[1], kPlayers[2],
                                                      kPlayers[3], kBlackKnight};
// The words of a knight's list: they take the place of colours 6 to 8 of the base palette.
inline constexpr std::size_t kColours = 3;

}  // namespace combat::knight_palettes
