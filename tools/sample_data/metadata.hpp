// The program's metadata files (".ron" and YAML) for a data set.
#pragma once

#include <map>
#include <string>

#include "sample_data/dataset.hpp"

namespace sample_data {

// Resource path ("/menu.ron") -> file contents, for every metadata file.
std::map<std::string, std::string> metadata_files(const DataSet& data);

// The row labels of the title screen and where the menu draws its cursor.
inline constexpr int kCursorX = 66;

}  // namespace sample_data
