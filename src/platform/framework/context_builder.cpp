/*
 * build runs the steps in a fixed order: file system, settings, a window opened with those
 * settings, then the context and an event source. Each step needs the one before it, and the first
 * failure is returned as it is. read_conf is static, so the settings can be read from any file
 * system without a builder.
 */
#include "platform/framework/context_builder.hpp"

#include "platform/framework/window.hpp"

namespace platform::framework {

ContextBuilder::ContextBuilder(std::string game_id, std::string author)
    : game_id_(std::move(game_id)), author_(std::move(author)) {}

ContextBuilder& ContextBuilder::add_resource_path(std::filesystem::path path) {
    resource_paths_.push_back(std::move(path));
    return *this;
}

// Only a missing file gives the defaults; any other read error is returned, and a file that is
// present must parse.
tl::expected<Conf, FrameworkError> ContextBuilder::read_conf(const Filesystem& fs) {
    auto text = fs.read_text(kConfPath);
    if (!text) {
        if (text.error().kind() == FrameworkError::Kind::ResourceNotFound) return Conf{};
        return tl::unexpected(text.error());
    }
    return parse_conf(*text, kConfPath);
}

tl::expected<ContextAndEvents, FrameworkError> ContextBuilder::build() const {
    Filesystem fs = Filesystem::standard(game_id_, author_, resource_paths_);
    auto conf = read_conf(fs);
    if (!conf) return tl::unexpected(conf.error());
    auto window = Window::open(*conf);
    if (!window) return tl::unexpected(window.error());
    // The video handle is taken while *window still holds the window, before it is moved into the
    // context.
    auto video = (*window)->video();
    auto context = Context::windowed(std::move(fs), std::move(*window));
    if (!context) return tl::unexpected(context.error());
    return ContextAndEvents{std::move(*context), EventSource(std::move(video))};
}

}  // namespace platform::framework
