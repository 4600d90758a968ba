// Scenery pieces: the 32 x 25 cells of the scenery sheets.
#pragma once

#include "sample_data/image.hpp"
#include "sample_data/rng.hpp"

namespace sample_data {

inline constexpr int kCellW = 32;
inline constexpr int kCellH = 25;

// Each painter draws one piece into an empty cell; `rng` varies it.
void paint_crown(Image& cell, Rng& rng);  // the top half of a tall tree
void paint_trunk(Image& cell, Rng& rng);  // the bottom half, placed one cell lower
void paint_tree(Image& cell, Rng& rng);   // a small tree in one cell
void paint_bush(Image& cell, Rng& rng);
void paint_rock(Image& cell, Rng& rng);
void paint_flowers(Image& cell, Rng& rng);
void paint_stump(Image& cell, Rng& rng);
void paint_reeds(Image& cell, Rng& rng);
void paint_pool(Image& cell, Rng& rng);
void paint_dead_tree(Image& cell, Rng& rng);
void paint_column(Image& cell, Rng& rng);  // a broken column of old stone
void paint_wall(Image& cell, Rng& rng);    // a ruined piece of wall
void paint_bones(Image& cell, Rng& rng);
void paint_grave(Image& cell, Rng& rng);
void paint_fence(Image& cell, Rng& rng);

}  // namespace sample_data
