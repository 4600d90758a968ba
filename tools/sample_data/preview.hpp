// Contact sheets of a data set as PNG files, for looking at the artwork.
#pragma once

#include <string>

#include "sample_data/dataset.hpp"

namespace sample_data {

// Writes the sheets into `dir` (which must exist); false when a file cannot be written.
bool write_preview(const DataSet& data, const std::string& dir);

}  // namespace sample_data
