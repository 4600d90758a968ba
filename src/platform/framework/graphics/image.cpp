/*
 * Builds images from straight RGBA8 bytes and canvases from framebuffers, both through the
 * context's renderer; without a renderer (a headless context) each fails with the same render
 * error. The span overload copies the bytes into a vector and hands them to the moving overload.
 * That overload checks the byte count, premultiplies the pixels in place, uploads them with
 * create_texture and wraps the shared texture with the renderer's default filter as it is at that
 * moment. A canvas pairs its framebuffer with an Image over the framebuffer's colour texture, so
 * what is drawn into it can be drawn like any image.
 */
#include "platform/framework/graphics/image.hpp"

#include <vector>

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/renderer.hpp"

namespace platform::framework::graphics {

namespace {
FrameworkError headless_error() {
    return FrameworkError::render("drawing needs a context with a window");
}
}  // namespace

tl::expected<Image, FrameworkError> Image::from_rgba8(Context& ctx, std::uint16_t width,
                                                      std::uint16_t height,
                                                      std::span<const std::uint8_t> rgba) {
    // Checked here as well so that no copy of the bytes is made when there is no renderer to take
    // them.
    if (ctx.renderer() == nullptr) return tl::unexpected(headless_error());
    return from_rgba8(ctx, width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end()));
}

tl::expected<Image, FrameworkError> Image::from_rgba8(Context& ctx, std::uint16_t width,
                                                      std::uint16_t height,
                                                      std::vector<std::uint8_t>&& rgba) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    // Widened to size_t before multiplying: 65535 x 65535 x 4 does not fit in an int.
    const std::size_t bytes = std::size_t{width} * height * 4;
    if (rgba.size() != bytes) {
        return tl::unexpected(FrameworkError::render("an image of " + std::to_string(width) +
                                                     " x " + std::to_string(height) +
                                                     " pixels needs " + std::to_string(bytes) +
                                                     " bytes, got " + std::to_string(rgba.size())));
    }
    // Ours, so premultiplied in place, and freed as soon as the texture holds them.
    std::vector<std::uint8_t> pixels = std::move(rgba);
    // Rounded to nearest: a channel of 200 under alpha 128 gives (25600 + 127) / 255 = 100, and an
    // alpha of 0 zeroes all three channels. Opaque pixels are skipped because they would come out
    // unchanged.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            pixels[i + k] = static_cast<std::uint8_t>((pixels[i + k] * a + 127) / 255);
        }
    }
    // create_texture also rejects a side of 0 or one above the GPU's limit; `pixels` is freed when
    // this function returns.
    auto texture = r->create_texture(width, height, pixels);
    if (!texture) return tl::unexpected(texture.error());
    return Image(std::move(*texture), r->default_filter());
}

std::uint16_t Image::width() const { return texture_->width(); }
std::uint16_t Image::height() const { return texture_->height(); }

tl::expected<Canvas, FrameworkError> Canvas::create(Context& ctx, std::uint16_t width,
                                                    std::uint16_t height) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    auto fb = r->create_framebuffer(width, height);
    if (!fb) return tl::unexpected(fb.error());
    // The image shares the framebuffer's colour texture, so drawing the canvas samples whatever
    // was drawn into it.
    Image image((*fb)->color(), r->default_filter());
    return Canvas(std::move(*fb), std::move(image));
}

}  // namespace platform::framework::graphics
