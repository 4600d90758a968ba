// The colour words (0x0RGB) of the pictures. Every picture uses 16 colours; the entries
// the sprites use (outline, steel, leather, blood, gold) are the same in all of them,
// and the knights' team colours 6 to 8 are replaced per knight.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample_data {

using Palette = std::vector<std::uint16_t>;

// Meadow and forest: the encounter background, the menu, "fo1" and "fo2".
inline const Palette kMeadow{0x000, 0x111, 0x445, 0x889, 0xBBC, 0xFFF, 0x236, 0x36A,
                             0x6AE, 0x963, 0x531, 0xB11, 0x241, 0x5A3, 0xEC4, 0x8BE};
// "fo2", the pieces every terrain may use: the meadow with old stone in 6 to 8.
inline const Palette kStone{0x000, 0x111, 0x445, 0x889, 0xBBC, 0xFFF, 0x554, 0x776,
                            0x998, 0x963, 0x531, 0xB11, 0x241, 0x5A3, 0xEC4, 0x8BE};
// Swamp: murky greens and still water.
inline const Palette kSwamp{0x000, 0x111, 0x445, 0x889, 0xBBC, 0xFFF, 0x343, 0x565,
                            0x787, 0x963, 0x531, 0xB11, 0x232, 0x574, 0xBA5, 0x687};
// Wasteland: dust, bare rock and old stone.
inline const Palette kWaste{0x000, 0x111, 0x445, 0x889, 0xBBC, 0xFFF, 0x654, 0x876,
                            0xA98, 0x963, 0x531, 0xB11, 0x543, 0x875, 0xDB6, 0xCA7};
// The title screen: a night sky over the fen.
inline const Palette kNight{0x000, 0x111, 0x445, 0x889, 0xBBC, 0xFFF, 0x236, 0x36A,
                            0x6AE, 0x963, 0x531, 0xB11, 0x122, 0x243, 0xEC4, 0x235};

// The sprite colours, forced onto whichever scenery sheet gives the knights' base palette.
inline const std::map<int, std::uint16_t> kTroggSpear{{1, 0x111},  {2, 0x445},  {3, 0x889},
                                                      {4, 0xBBC},  {5, 0xFFF},  {9, 0x963},
                                                      {10, 0x531}, {11, 0xB11}, {14, 0xEC4}};

// The knights' team colours: dark, middle, light.
inline const std::map<std::string, Palette> kKnightColours{
    {"blue_knight", {0x125, 0x24A, 0x47E}},  {"green_knight", {0x131, 0x373, 0x6B5}},
    {"red_knight", {0x511, 0x922, 0xE55}},   {"orange_knight", {0x620, 0xB50, 0xF93}},
    {"black_knight", {0x111, 0x333, 0x555}},
};

}  // namespace sample_data
