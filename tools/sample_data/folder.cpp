/*
 * Turns a data set into a map from path to bytes and writes it to disk. folder_files merges the
 * metadata texts at the root with the DOS files under gravelorn/. write_folder creates folders and
 * writes each file, skipping any whose current bytes already match. It stops at the first failure,
 * and files written before it stay on disk.
 */
#include "sample_data/folder.hpp"

#include <filesystem>
#include <fstream>

#include "sample_data/metadata.hpp"

namespace sample_data {

Files folder_files(const DataSet& data) {
    Files files;
    for (const auto& [path, text] : metadata_files(data))
        files[path.substr(1)] = std::vector<std::uint8_t>(text.begin(), text.end());
    for (auto& [path, bytes] : dos_files(data)) files["gravelorn/" + path] = std::move(bytes);
    return files;
}

bool write_folder(const Files& files, const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& [path, bytes] : files) {
        const fs::path target = fs::path(dir) / path;
        // ec is reset by each call, so a failure from an earlier file does not carry over.
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = target.parent_path().string() + ": " + ec.message();
            return false;
        }
        // Only rewrite what changed, so that the build's timestamps stay meaningful.
        {
            std::ifstream old(target, std::ios::binary);
            if (old) {
                std::vector<std::uint8_t> have((std::istreambuf_iterator<char>(old)), {});
                // A missing or unreadable file falls through to the write.
                if (have == bytes) continue;
            }
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Only the stream state is checked, so any failed open or write reports the same message.
        if (!out) {
            error = target.string() + ": cannot write";
            return false;
        }
    }
    return true;
}

}  // namespace sample_data
