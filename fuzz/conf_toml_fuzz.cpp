// "/conf.toml" reader: any bytes give settings within their ranges or a config error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/framework/conf.hpp"

// For any bytes, accepted settings must have width and height in 1..kMaxWindowSide. A refusal must
// be a Config error whose text starts with kConfPath, since rfind at position 0 tests for a
// prefix. A breach aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fw = platform::framework;
    const auto conf = fw::parse_conf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (conf) {
        if (conf->width < 1 || conf->width > fw::kMaxWindowSide || conf->height < 1 ||
            conf->height > fw::kMaxWindowSide) {
            std::abort();
        }
    } else if (conf.error().kind() != fw::FrameworkError::Kind::Config ||
               conf.error().text().rfind(fw::kConfPath, 0) != 0) {
        std::abort();
    }
    return 0;
}
