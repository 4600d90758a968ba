#include "platform/yaml/yaml.hpp"

#include <fmt/format.h>

#include <limits>
#include <optional>

#include "platform/debug_form.hpp"
#include "platform/yaml/plain_scalar.hpp"

namespace platform::yaml {

namespace {
std::size_t one_based(int zero_based) { return zero_based < 0 ? 0 : std::size_t(zero_based) + 1; }
}  // namespace

Error Error::at(const YAML::Node& node, std::string message) {
    const YAML::Mark mark = node.Mark();
    if (mark.is_null()) return Error(std::move(message));
    return Error(std::move(message), one_based(mark.line), one_based(mark.column));
}

std::string Error::message() const {
    if (line_ == 0) return message_;
    return fmt::format("{}:{}: {}", line_, column_, message_);
}

std::string Error::debug_form() const {
    return debug::Struct("Error")
        .field("message", message_)
        .field("line", line_)
        .field("column", column_)
        .str();
}

tl::expected<YAML::Node, Error> load(std::string_view text) {
    try {
        return YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        if (e.mark.is_null()) return tl::unexpected(Error(e.msg));
        return tl::unexpected(Error(e.msg, one_based(e.mark.line), one_based(e.mark.column)));
    }
}

std::optional<std::uint64_t> parse_plain_unsigned(std::string_view text, std::uint64_t max) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0') {
        if (text[1] == 'x') base = 16;
        if (text[1] == 'o') base = 8;
        if (text[1] == 'b') base = 2;
        if (base != 10) text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned d = 99;
        if (c >= '0' && c <= '9') d = unsigned(c - '0');
        if (base == 16 && c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
        if (base == 16 && c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
        if (d >= base || d > max) return std::nullopt;
        if (value > (max - d) / base) return std::nullopt;
        value = value * base + d;
    }
    return value;
}

tl::expected<std::uint64_t, Error> read_plain_unsigned(const YAML::Node& node, std::uint64_t max) {
    if (!node.IsScalar() || node.Tag() != "?") {
        return tl::unexpected(
            Error::at(node, fmt::format("expected a plain integer from 0 to {}", max)));
    }
    const auto value = parse_plain_unsigned(node.Scalar(), max);
    if (!value) {
        return tl::unexpected(Error::at(
            node, fmt::format("expected an integer from 0 to {}, found `{}`", max, node.Scalar())));
    }
    return *value;
}

std::optional<std::string> read_string(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    if (node.Tag() == "!" || node.Tag() == "tag:yaml.org,2002:str") return node.Scalar();
    if (node.Tag() != "?") return std::nullopt;
    if (plain_scalar_is_not_text(node.Scalar())) return std::nullopt;
    return node.Scalar();
}

}  // namespace platform::yaml
