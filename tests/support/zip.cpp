/*
 * write_zip builds an archive entry by entry with libzip. zip_entries_of_folder turns a folder
 * tree into stored entries for it. declare_entry_size changes a written archive byte by byte, so
 * that one entry declares an uncompressed size that does not match its data.
 */
#include "support/zip.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace test_support {

bool write_zip(const std::filesystem::path& where, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(where.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        ADD_FAILURE() << "cannot create " << where << ": " << err;
        return false;
    }
    for (const auto& e : entries) {
        // With freep 0 libzip does not own the buffer, and it reads it only at zip_close, so
        // `entries` must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
        if (index < 0 ||
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), e.method, 9) != 0) {
            ADD_FAILURE() << e.name << ": " << zip_strerror(z);
            zip_discard(z);
            return false;
        }
    }
    // zip_close releases the handle only when it succeeds, so zip_discard frees it on failure.
    if (zip_close(z) != 0) {
        ADD_FAILURE() << zip_strerror(z);
        zip_discard(z);
        return false;
    }
    return true;
}

std::vector<ZipEntry> zip_entries_of_folder(const std::filesystem::path& folder) {
    std::vector<ZipEntry> out;
    // Only regular files are taken; generic_string joins the names with '/' on every system.
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder)) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.push_back(
            {std::filesystem::relative(f.path(), folder).generic_string(), s.str(), ZIP_CM_STORE});
    }
    return out;
}

namespace {
// Reads `bytes` bytes at `at`, little-endian, as zip headers store them: bytes 0x34 0x12 give
// 0x1234.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
void put_le32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
}  // namespace

bool declare_entry_size(const std::filesystem::path& archive, const std::string& name,
                        std::uint32_t size) {
    std::string b;
    {
        std::ifstream in(archive, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string central("PK\x01\x02", 4);
    // Each central directory header begins with this signature; a match whose fixed 46 bytes do
    // not fit in the file ends the search.
    for (auto at = b.find(central); at != std::string::npos; at = b.find(central, at + 1)) {
        if (at + 46 > b.size()) break;
        const std::uint32_t name_length = le(b, at + 28, 2);
        // The name length is at offset 28 and the name follows the 46-byte header; it must match
        // exactly, not only as a prefix.
        if (b.compare(at + 46, name_length, name) != 0 || name_length != name.size()) continue;
        // Offset 42 holds the local header's position. The uncompressed size is at offset 24 in
        // the central header and at offset 22 in the local header.
        const std::uint32_t local = le(b, at + 42, 4);
        put_le32(b, at + 24, size);
        put_le32(b, local + 22, size);
        // The whole archive is written again with both sizes changed.
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out << b;
        return static_cast<bool>(out);
    }
    ADD_FAILURE() << "no entry " << name << " in " << archive;
    return false;
}

}  // namespace test_support
