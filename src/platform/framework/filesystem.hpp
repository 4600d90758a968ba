#pragma once
// The read-only resource file system: ordered roots (folders and zip archives), files opened
// by absolute resource paths ("/menu.ron"); the first root that has the file wins.
// A path with a ".." component, or any path that would leave its root (a symlink in a folder
// root that leads out of it, too), is refused.
//
// Errors name the path asked for: FrameworkError::not_found(path) when no root has the file,
// FrameworkError::filesystem(...) for a refused path or a failed read (naming the root), and
// for a file larger than kMaxResourceFileBytes (limits.hpp), refused before it is read.
// A root that cannot be used at all (a "zip" that is no archive, a folder that cannot be
// listed) is reported once on standard error and skipped for the rest of the run; a file
// that a usable root holds but cannot read stays an error, never replaced by a later root's.
// Zip archives are opened on first use and kept open; use one Filesystem from one thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/error.hpp"

namespace platform::framework {

class Filesystem {
public:
    Filesystem();
    ~Filesystem();
    Filesystem(Filesystem&&) noexcept;
    Filesystem& operator=(Filesystem&&) noexcept;

    // The standard roots, in search order: "resources/" and "resources.zip" beside the
    // executable, the per-user data and configuration folders named after the game id,
    // then `extra` (each in the order given). Roots that do not exist are skipped.
    static Filesystem standard(std::string_view game_id, std::string_view author,
                               const std::vector<std::filesystem::path>& extra);

    // Appends a root: a folder, or a zip archive (deflate and bzip2 entries).
    // A root that does not exist is kept and finds nothing.
    void add_root(std::filesystem::path root);
    const std::vector<std::filesystem::path>& roots() const;

    // The whole file at an absolute resource path.
    tl::expected<std::vector<std::uint8_t>, FrameworkError> read(std::string_view path) const;
    tl::expected<std::string, FrameworkError> read_text(std::string_view path) const;
    bool exists(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Checks a resource path and splits it into its components: it must begin with "/", hold
// no NUL byte, and no component may be "..". Empty components and "." are dropped, so "/"
// gives no components.
tl::expected<std::vector<std::string>, FrameworkError> split_resource_path(std::string_view path);

}  // namespace platform::framework
