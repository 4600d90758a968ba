// The DOS files of a data set, in the formats the program reads.
#include "sample_data/folder.hpp"

namespace sample_data {

Files dos_files(const DataSet&) { return {}; }

}  // namespace sample_data
