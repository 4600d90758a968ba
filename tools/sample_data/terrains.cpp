// The eight terrain files: header values that bound the arena and start lanes, and the
// scenery pieces drawn over the encounter background.
#include "sample_data/dataset.hpp"
#include "sample_data/rng.hpp"

namespace sample_data {

namespace {

constexpr std::uint8_t kOwnSheet = 3;  // a piece of the terrain's own scenery sheet
constexpr std::uint8_t kCommon = 1;    // any other kind: a piece of "fo2"
constexpr std::uint8_t kSkip = 0xFE;

std::uint8_t cell(int row, int column) { return static_cast<std::uint8_t>(row * 10 + column); }

void piece(Terrain& t, std::uint8_t kind, std::uint8_t image, int x, int y) {
    t.records.push_back(
        {kind, image, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
}

// A tall tree of "fo1": its crown in row 0 and its trunk in row 1, one cell lower.
void tall_tree(Terrain& t, int column, int x, int y) {
    piece(t, kOwnSheet, cell(0, column), x, y);
    piece(t, kOwnSheet, cell(1, column), x, y + 25);
}

Terrain make(int number, const char* type, std::uint16_t ymax, Rng& rng) {
    Terrain t;
    t.file = "wa" + std::to_string(number) + ".t";
    t.type = type;
    // Only the largest header value counts: the arena's top is 30 above it.
    t.header_values = {static_cast<std::uint16_t>(ymax - 25), ymax,
                       static_cast<std::uint16_t>(ymax - 10)};
    const std::string kind = type;
    const bool trees = kind == "Grassland" || kind == "Forest";
    // Along the horizon.
    const int count = kind == "Forest" ? 9 : 5;
    for (int i = 0; i < count; ++i) {
        const int x = i * (320 / count) + rng.between(-4, 8);
        const int y = rng.between(28, 36);
        const int column = rng.below(10);
        if (trees)
            tall_tree(t, column, x, y);
        else if (kind == "Swampland")
            piece(t, kOwnSheet, cell(rng.below(2) ? 0 : 2, column), x, y + 22);
        else
            piece(t, kOwnSheet, cell(rng.below(2) ? 1 : 2, column), x, y + 22);
    }
    piece(t, kSkip, 0, 0, 0);  // a record the reader steps over
    // Pieces along the sides and the bottom edge, out of the knights' way.
    const int own_rows_trees[] = {3, 4, 5, 6};
    const int own_rows_swamp[] = {1, 3, 4, 7};
    const int own_rows_waste[] = {0, 3, 5, 7};
    const int* rows =
        trees ? own_rows_trees : (kind == "Swampland" ? own_rows_swamp : own_rows_waste);
    for (int i = 0; i < 6; ++i) {
        const int x = i % 2 == 0 ? rng.between(0, 24) : rng.between(264, 290);
        piece(t, kOwnSheet, cell(rows[rng.below(4)], rng.below(10)), x, rng.between(80, 170));
    }
    for (int i = 0; i < 4; ++i)
        piece(t, kCommon, cell(rng.below(8), rng.below(10)), rng.between(0, 288),
              rng.between(172, 176));
    if (number % 2 == 0) piece(t, 7, cell(0, number), 150, 64);  // a grave or two near the wood
    piece(t, kSkip, 12, 100, 100);
    return t;
}

}  // namespace

void add_terrains(DataSet& d) {
    const char* types[] = {"Grassland", "Forest", "Swampland", "Wasteland"};
    const std::uint16_t ymax[] = {95, 98, 92, 100, 96, 90, 94, 97};
    Rng rng(5);
    for (int n = 1; n <= 8; ++n)
        d.terrains.push_back(make(n, types[(n - 1) % 4], ymax[n - 1], rng));
}

}  // namespace sample_data
