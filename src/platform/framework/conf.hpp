#pragma once
// The framework's settings and their optional file "/conf.toml" in the resource file system.
//
//   [window]
//   width = 800              # 1 to 16384
//   height = 600             # 1 to 16384
//   fullscreen = "windowed"  # "windowed", "desktop" (borderless, desktop size) or "exclusive"
//   title = "harrowmerefen"  # the program's name when the file names none
//   vsync = true
//
// Every key is optional; a missing key keeps its default. An unknown key or table is refused,
// so that a misspelt setting does not pass unnoticed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "platform/framework/error.hpp"

namespace platform::framework {

enum class FullscreenMode { Windowed, Desktop, Exclusive };

inline constexpr std::string_view kConfPath = "/conf.toml";
inline constexpr std::string_view kDefaultTitle = "harrowmerefen";
inline constexpr std::int64_t kMaxWindowSide = 16384;
// The longest settings file read: a few hundred bytes are plenty, and the TOML library
// holds a node per value, so a longer text is refused before it is parsed.
inline constexpr std::size_t kMaxConfBytes = std::size_t{64} << 10;

struct Conf {
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    FullscreenMode fullscreen = FullscreenMode::Windowed;
    std::string title = std::string(kDefaultTitle);
    bool vsync = true;

    friend bool operator==(const Conf&, const Conf&) = default;
};

// Reads the text of a configuration file; `file` names it in error messages. A syntax error
// gives "file:line:column: what"; a bad value gives "file: key: what", with the key written
// as table.key. A text longer than kMaxConfBytes gives "file: N bytes, more than the
// kMaxConfBytes a settings file may have", before anything is parsed.
tl::expected<Conf, FrameworkError> parse_conf(std::string_view text,
                                              std::string_view file = kConfPath);

std::string_view fullscreen_mode_name(FullscreenMode mode);

}  // namespace platform::framework
