#pragma once
// Reading the DOS files' binary fields, shared by their decoders: big-endian words at offsets
// of a byte span, every read checked against the span's end, and the decoders' corrupt-file
// error.
//
//   const dos_bytes::Reader file(bytes);
//   if (file.size() < 6) return tl::unexpected(dos_bytes::corrupt(kWhat, "no header"));
//   const std::size_t count = file.u16(0);
//
// A decoder checks a file's sizes against its tables before it reads them, with errors of its
// own; a read past the end is therefore a fault of the decoder and stops the program.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io_error.hpp"

namespace dos_bytes {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // Whether `count` bytes from `offset` lie within the span.
    bool holds(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::uint8_t u8(std::size_t offset) const {
        check(offset, 1);
        return bytes_[offset];
    }
    std::uint16_t u16(std::size_t offset) const {
        check(offset, 2);
        return static_cast<std::uint16_t>((bytes_[offset] << 8) | bytes_[offset + 1]);
    }
    std::uint32_t u32(std::size_t offset) const {
        return (std::uint32_t{u16(offset)} << 16) | u16(offset + 2);
    }

private:
    void check(std::size_t offset, std::size_t count) const {
        if (!holds(offset, count)) past_end(offset, count);
    }
    [[noreturn]] void past_end(std::size_t offset, std::size_t count) const;

    std::span<const std::uint8_t> bytes_;
};

// The error of a corrupt file of the given kind: "corrupt PIV picture: " + what.
platform::IoError corrupt(std::string_view kind, std::string_view what);

}  // namespace dos_bytes
