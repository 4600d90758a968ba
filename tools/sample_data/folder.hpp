// Writing a data set as a resource folder: the metadata files at its root and the DOS
// files under gravelorn/.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sample_data/dataset.hpp"

namespace sample_data {

// Path relative to the folder ("menu.ron", "gravelorn/fo2.piv") -> bytes.
using Files = std::map<std::string, std::vector<std::uint8_t>>;

Files folder_files(const DataSet& data);
// The DOS files of the data set, keyed by their paths under gravelorn/.
Files dos_files(const DataSet& data);

// Writes every file below `dir`, creating folders as needed; false on a write failure,
// with the reason in `error`.
bool write_folder(const Files& files, const std::string& dir, std::string& error);

}  // namespace sample_data
