#pragma once
// Builds the framework context: the resource file system, the settings of "/conf.toml",
// the window with its OpenGL context, and the window's event source.

#include <filesystem>
#include <memory>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/conf.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/error.hpp"
#include "platform/framework/event_source.hpp"

namespace platform::framework {

struct ContextAndEvents {
    std::unique_ptr<Context> context;
    EventSource events;
};

class ContextBuilder {
public:
    // The game id and the author name the per-user resource folders.
    ContextBuilder(std::string game_id, std::string author);

    // A further resource root, searched after the standard ones (in the order added).
    ContextBuilder& add_resource_path(std::filesystem::path path);

    // Makes the file system, reads "/conf.toml" from it if there is one (else the defaults),
    // opens the window and makes the context. A malformed "/conf.toml" fails with a config
    // error naming the file and the key; a file that is there but cannot be read fails with
    // its file-system error.
    tl::expected<ContextAndEvents, FrameworkError> build() const;

    // The settings a build would use, read from `fs`.
    static tl::expected<Conf, FrameworkError> read_conf(const Filesystem& fs);

private:
    std::string game_id_;
    std::string author_;
    std::vector<std::filesystem::path> resource_paths_;
};

}  // namespace platform::framework
