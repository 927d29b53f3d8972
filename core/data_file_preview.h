#pragma once
// The first data rows of a probed file as the reader will see them, so the
// import settings dialog can show which reading of the commas it took.

#include <string>
#include <vector>

#include "core/data_file_probe.h"

namespace vorenta {

// Up to `rows` data rows of the file `check` describes (after a successful
// probe), each as its tokens (commas read as check.CommasSeparateFields
// says); blank lines skipped. Empty when the file cannot be opened.
std::vector<std::vector<std::string>> ReadPreviewRows(const CheckDatas& check, int rows);

}  // namespace vorenta
