/*
 * Opens the file with the comma reading the probe chose, skips the lines before the first data
 * line, and copies each later line's tokens into owned strings, because a line's view is only
 * valid until the next ReadLine.
 */
#include "core/data_file_preview.h"

#include <string_view>

#include "core/data_file_line_reader.h"
#include "core/data_file_tokens.h"
#include "core/field_separator.h"

namespace vorenta {

std::vector<std::vector<std::string>> ReadPreviewRows(const CheckDatas& check, int rows) {
  std::vector<std::vector<std::string>> preview;
  DataFileLineReader reader;
  if (reader.Open(check.FileName, CommaReading(check.CommasSeparateFields)) != DataFileLineReader::OpenResult::Opened) {
    return preview;
  }
  std::string_view line;
  for (std::int32_t skipped = 1; skipped < check.FirstDataLine; ++skipped) {
    if (!reader.ReadLine(line)) return preview;
  }
  while (static_cast<int>(preview.size()) < rows && reader.ReadLine(line)) {
    std::vector<std::string> tokens;
    std::size_t position = 0;
    for (std::string_view token = NextToken(line, position); !token.empty(); token = NextToken(line, position)) {
      tokens.emplace_back(token);
    }
    // A blank line adds no row and does not count toward `rows`.
    if (!tokens.empty()) preview.push_back(std::move(tokens));
  }
  return preview;
}

}  // namespace vorenta
