/*
 * The reader's fatal stop for a read past the span's end, and the corrupt-file error that the
 * decoders share.
 */
#include "dos_bytes.hpp"

#include <fmt/format.h>

#include "platform/fatal.hpp"

namespace dos_bytes {

void Reader::past_end(std::size_t offset, std::size_t count) const {
    platform::fatal(fmt::format("a read of {} bytes at {} lies past the end of {} bytes", count,
                                offset, bytes_.size()));
}

// The message is kind, then ": ", then what.
platform::IoError corrupt(std::string_view kind, std::string_view what) {
    std::string message(kind);
    message += ": ";
    message += what;
    return platform::IoError::corrupt(std::move(message));
}

}  // namespace dos_bytes
