#pragma once
// A fresh folder under the system's temporary folder, removed with the object.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file at a path relative to the folder, making its parent folders.
    std::filesystem::path write(std::string_view relative, std::string_view contents) const;
    std::filesystem::path write(std::string_view relative,
                                const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace test_support
