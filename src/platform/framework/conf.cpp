/*
 * Turns the text of a settings file into a Conf. The text is size-checked and parsed as TOML, then
 * the root is walked: only a "window" table is accepted, and its entries go to Reader::window,
 * which sends each key to a typed checker and stores the value in the Conf on success. Reader
 * keeps the file name, so every value error reads "file: key: what". The first bad key ends the
 * walk and only its error is returned; keys not present keep the Conf defaults.
 */
#include "platform/framework/conf.hpp"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <array>

namespace platform::framework {

namespace {

// mode() accepts only the modes listed here, matched by fullscreen_mode_name, so a new
// FullscreenMode value is refused in files until it is added here too.
constexpr std::array kFullscreenModes = {
    FullscreenMode::Windowed,
    FullscreenMode::Desktop,
    FullscreenMode::Exclusive,
};

// Names the node's type for "found ..." in error messages; an unset node, or any type not listed,
// reads "nothing".
std::string_view type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

// Each checker returns either the value or a config error naming the key. file_ only views its
// text, so that text must outlive the Reader, as it does inside parse_conf.
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    FrameworkError bad(std::string_view key, std::string_view what) const {
        return FrameworkError::config(fmt::format("{}: {}: {}", file_, key, what));
    }

    FrameworkError wrong_type(std::string_view key, std::string_view wanted,
                              const toml::node& node) const {
        return bad(key, fmt::format("expected {}, found {}", wanted, type_name(node)));
    }

    // Only a TOML integer passes; 800.0 is a float and is refused as the wrong type. The range
    // check comes before the cast, so the cast cannot wrap: width = 0 in "/conf.toml" gives
    // "/conf.toml: window.width: must be from 1 to 16384, found 0".
    tl::expected<std::uint32_t, FrameworkError> side(std::string_view key,
                                                     const toml::node& node) const {
        const auto* value = node.as_integer();
        if (value == nullptr) return tl::unexpected(wrong_type(key, "an integer", node));
        const std::int64_t v = value->get();
        if (v < 1 || v > kMaxWindowSide) {
            return tl::unexpected(
                bad(key, fmt::format("must be from 1 to {}, found {}", kMaxWindowSide, v)));
        }
        return static_cast<std::uint32_t>(v);
    }

    // The comparison is exact and case-sensitive, so "Desktop" is refused.
    tl::expected<FullscreenMode, FrameworkError> mode(std::string_view key,
                                                      const toml::node& node) const {
        const auto* value = node.as_string();
        if (value == nullptr) return tl::unexpected(wrong_type(key, "a string", node));
        for (const FullscreenMode m : kFullscreenModes) {
            if (value->get() == fullscreen_mode_name(m)) return m;
        }
        return tl::unexpected(
            bad(key, fmt::format("must be \"windowed\", \"desktop\" or \"exclusive\", found \"{}\"",
                                 value->get())));
    }

    // A TOML string may hold an escaped NUL character; such a title is refused.
    tl::expected<std::string, FrameworkError> title(std::string_view key,
                                                    const toml::node& node) const {
        const auto* value = node.as_string();
        if (value == nullptr) return tl::unexpected(wrong_type(key, "a string", node));
        if (value->get().find('\0') != std::string::npos) {
            return tl::unexpected(bad(key, "must not contain a NUL character"));
        }
        return value->get();
    }

    tl::expected<bool, FrameworkError> flag(std::string_view key, const toml::node& node) const {
        const auto* value = node.as_boolean();
        if (value == nullptr) return tl::unexpected(wrong_type(key, "a boolean", node));
        return value->get();
    }

    // Each branch maps the checker's result into a Conf field. map with a lambda that returns
    // nothing yields expected<void>, so every branch fills the same `ok`. Fields set before a
    // failing key stay set, but parse_conf then drops the whole Conf.
    tl::expected<void, FrameworkError> window(const toml::table& table, Conf& conf) const {
        for (const auto& [name, node] : table) {
            const std::string key = fmt::format("window.{}", name.str());
            tl::expected<void, FrameworkError> ok;
            if (name == "width") {
                ok = side(key, node).map([&](std::uint32_t v) { conf.width = v; });
            } else if (name == "height") {
                ok = side(key, node).map([&](std::uint32_t v) { conf.height = v; });
            } else if (name == "fullscreen") {
                ok = mode(key, node).map([&](FullscreenMode v) { conf.fullscreen = v; });
            } else if (name == "title") {
                ok = title(key, node).map([&](std::string v) { conf.title = std::move(v); });
            } else if (name == "vsync") {
                ok = flag(key, node).map([&](bool v) { conf.vsync = v; });
            } else {
                ok = tl::unexpected(bad(key, "unknown setting"));
            }
            // Stops at the first bad key; later keys are not checked.
            if (!ok) return ok;
        }
        return {};
    }

private:
    std::string_view file_;
};

}  // namespace

// The final return covers values outside the three enumerators, which no case matches.
std::string_view fullscreen_mode_name(FullscreenMode mode) {
    switch (mode) {
        case FullscreenMode::Windowed:
            return "windowed";
        case FullscreenMode::Desktop:
            return "desktop";
        case FullscreenMode::Exclusive:
            return "exclusive";
    }
    return "windowed";
}

tl::expected<Conf, FrameworkError> parse_conf(std::string_view text, std::string_view file) {
    // Checked before parsing, so the parser never sees an oversized text: 70000 bytes is over the
    // limit of 65536 (64 << 10) and is refused.
    if (text.size() > kMaxConfBytes) {
        return tl::unexpected(FrameworkError::config(
            fmt::format("{}: {} bytes, more than the {} a settings file may have", file,
                        text.size(), kMaxConfBytes)));
    }
    toml::table root;
    try {
        // Parse failures are caught as toml::parse_error; its source position gives the line and
        // column for "file:line:column: what".
        root = toml::parse(text, file);
    } catch (const toml::parse_error& e) {
        return tl::unexpected(
            FrameworkError::config(fmt::format("{}:{}:{}: {}", file, e.source().begin.line,
                                               e.source().begin.column, e.description())));
    }
    const Reader reader(file);
    Conf conf;
    // Any top-level key other than "window" is refused, a plain value as well as a table. An empty
    // text leaves the loop with nothing to do and gives the defaults.
    for (const auto& [name, node] : root) {
        if (name != "window") return tl::unexpected(reader.bad(name.str(), "unknown setting"));
        const auto* table = node.as_table();
        if (table == nullptr) {
            return tl::unexpected(reader.wrong_type(name.str(), "a table", node));
        }
        if (auto ok = reader.window(*table, conf); !ok) return tl::unexpected(ok.error());
    }
    return conf;
}

}  // namespace platform::framework
