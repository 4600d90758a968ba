// sample_data: writes the sample resource folder, or contact sheets of its artwork.
//
//   sample_data --out DIR       the resource folder (metadata files, gravelorn/)
//   sample_data --preview DIR   PNG contact sheets for review
#include <cstdio>
#include <filesystem>
#include <string>

#include "sample_data/dataset.hpp"
#include "sample_data/folder.hpp"
#include "sample_data/preview.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s --out DIR | --preview DIR\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], dir = argv[2];
    const sample_data::DataSet data = sample_data::build_dataset();
    if (mode == "--out") {
        std::string error;
        if (!sample_data::write_folder(sample_data::folder_files(data), dir, error)) {
            std::fprintf(stderr, "sample_data: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "--preview") {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !sample_data::write_preview(data, dir)) {
            std::fprintf(stderr, "sample_data: cannot write the preview into %s\n", dir.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s --out DIR | --preview DIR\n", argv[0]);
    return 2;
}
