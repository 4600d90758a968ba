/*
 * Makes a folder with a name of its own under the system's temporary folder when constructed and
 * removes it with all its contents when destroyed; write puts files in it by relative paths.
 */
#include "support/temp_dir.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <string>

namespace test_support {

TempDir::TempDir() {
    // The pid, the atomic counter and a random number together keep folders of other threads and
    // other processes apart.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("hm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view contents) const {
    auto p = path_ / std::filesystem::path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return p;
}

// Passes the bytes on as characters, so both overloads write the same file.
std::filesystem::path TempDir::write(std::string_view relative,
                                     const std::vector<std::uint8_t>& bytes) const {
    return write(relative,
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace test_support
