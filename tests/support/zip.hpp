#pragma once
// Zip archives for tests, written with libzip's writing side, and the forging of the sizes
// that an archive declares for an entry.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ZipEntry {
    std::string name;
    std::string data;
    std::int32_t method;  // ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2
};

// Writes `entries` to a new archive at `where`; false (with a gtest failure) on an error.
bool write_zip(const std::filesystem::path& where, const std::vector<ZipEntry>& entries);

// Every file below `folder`, as stored entries named by their paths relative to it.
std::vector<ZipEntry> zip_entries_of_folder(const std::filesystem::path& folder);

// Makes the archive declare `size` uncompressed bytes for the entry `name`, in its local
// header and in the central directory; the data stays as it was.
bool declare_entry_size(const std::filesystem::path& archive, const std::string& name,
                        std::uint32_t size);

}  // namespace test_support
