#pragma once
// Images made from RGBA8 bytes, and canvases: off-screen render targets that draw like images.

#include <cstdint>
#include <memory>
#include <span>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/error.hpp"
#include "platform/framework/graphics/types.hpp"

namespace platform::framework {
class Context;
}

namespace platform::framework::graphics {

class Texture;
class Framebuffer;

// A drawable picture on the GPU. Copies share the pixels; each copy has its own filter.
class Image {
public:
    // `rgba` holds width x height pixels of straight (not premultiplied) RGBA, rows top
    // first; an alpha of 0 draws nothing. The filter is the context's default filter.
    // Fails on a headless context, a side of 0 or above the GPU's limit, or a byte count
    // other than width x height x 4.
    static tl::expected<Image, FrameworkError> from_rgba8(Context& ctx, std::uint16_t width,
                                                          std::uint16_t height,
                                                          std::span<const std::uint8_t> rgba);
    // The same from bytes it takes: they are premultiplied where they lie, so no copy of
    // them is made while the texture is.
    static tl::expected<Image, FrameworkError> from_rgba8(Context& ctx, std::uint16_t width,
                                                          std::uint16_t height,
                                                          std::vector<std::uint8_t>&& rgba);

    std::uint16_t width() const;
    std::uint16_t height() const;
    FilterMode filter() const { return filter_; }
    void set_filter(FilterMode mode) { filter_ = mode; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    friend class Canvas;
    Image(std::shared_ptr<Texture> texture, FilterMode filter)
        : texture_(std::move(texture)), filter_(filter) {}
    std::shared_ptr<Texture> texture_;
    FilterMode filter_;
};

// An off-screen target of one sample per pixel, transparent black when made. While it is
// the target (set_canvas), its coordinates are its pixels, origin top left; drawn back it
// shows upright.
class Canvas {
public:
    static tl::expected<Canvas, FrameworkError> create(Context& ctx, std::uint16_t width,
                                                       std::uint16_t height);

    const Image& image() const { return image_; }
    Image& image() { return image_; }
    std::uint16_t width() const { return image_.width(); }
    std::uint16_t height() const { return image_.height(); }
    const std::shared_ptr<Framebuffer>& framebuffer() const { return framebuffer_; }

private:
    Canvas(std::shared_ptr<Framebuffer> framebuffer, Image image)
        : framebuffer_(std::move(framebuffer)), image_(std::move(image)) {}
    std::shared_ptr<Framebuffer> framebuffer_;
    Image image_;
};

}  // namespace platform::framework::graphics
