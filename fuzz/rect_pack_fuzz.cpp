// Packs rectangles read from the input and checks that every placed one lies inside the
// square, that none overlap, and that the outline stays a proper skyline.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/rect_pack.hpp"

using platform::rect_pack::Packer;
using platform::rect_pack::Rect;

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int side = ((data[0] << 8) | data[1]) % 1025;
    Packer packer(side);
    std::vector<Rect> placed;
    for (std::size_t i = 2; i + 1 < size && placed.size() < 400; i += 2) {
        // Mostly small sizes, now and then one as large as the side.
        const int w = data[i] == 255 ? side : data[i];
        const int h = data[i + 1] == 255 ? side : data[i + 1];
        const auto r = packer.pack(w, h);
        if (!r) continue;
        check(r->w == w && r->h == h);
        check(r->x >= 0 && r->y >= 0 && r->x + r->w <= side && r->y + r->h <= side);
        if (w == 0 || h == 0) continue;
        for (const auto& other : placed) check(!overlap(*r, other));
        placed.push_back(*r);
        int x = 0;
        const auto& sky = packer.skyline();
        for (std::size_t k = 0; k < sky.size(); ++k) {
            check(sky[k].x == x && sky[k].w > 0 && sky[k].y >= 0 && sky[k].y <= side);
            if (k > 0) check(sky[k].y != sky[k - 1].y);
            x += sky[k].w;
        }
        check(x == side);
    }
    return 0;
}
