/*
 * Renders the collide.hit text. Each block is its sprite file name, one entry per image, and a
 * closing "99" line. An image without points is a single "00" line. An image with points is its
 * count, a "00" line, and all of its points as six-digit xxxyyy groups on one line.
 */
#include "dosfmt/collide.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace dosfmt {

std::string write_collide_hit(std::span<const CollideBlock> blocks) {
    std::string out;
    for (const CollideBlock& block : blocks) {
        out += block.sprite_file + "\n";
        for (const auto& entry : block.entries) {
            if (!entry) {
                out += "00\n";
                continue;
            }
            if (entry->empty()) throw std::invalid_argument("a points entry needs points");
            // With more than 99 points the count still reads 99, while every point is written.
            out += fmt::format("{:02}\n00\n", std::min<std::size_t>(entry->size(), 99));
            for (auto [x, y] : *entry) {
                if (x > 999 || y > 999)
                    throw std::invalid_argument("collide.hit coordinate past 999");
                out += fmt::format("{:03}{:03}", x, y);
            }
            out += "\n";
        }
        out += "99\n";
    }
    return out;
}

}  // namespace dosfmt
