#include <cstddef>
#include <cstdint>

#include "piv.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto piv = piv::Piv::read({data, size});
    if (piv) {
        if (piv->pixels.size() != piv::kPixels) __builtin_trap();
        // Converting is fatal for indices past the palette; only convert pictures that fit.
        bool fits = true;
        for (std::size_t index : piv->pixels) fits = fits && index < piv->palette.size();
        if (fits) piv->to_rgba8_512();
    }
    return 0;
}
