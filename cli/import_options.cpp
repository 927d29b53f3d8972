/*
 * Turns command-line import options into answers for the program's import pipeline.
 * TakeImportOption fills an ImportOptions one argument at a time, and ImportAndSelect then imports
 * with a callback that answers the settings step from those options. After that it narrows the
 * selection. The options must be fully parsed before the import, because the callback reads them
 * when the pipeline asks.
 */
#include "cli/import_options.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/import_pipeline.h"
#include "core/signal_store.h"

namespace vorenta::cli {

bool TakeImportOption(std::string_view argument, ArgumentCursor& cursor, ImportOptions& options) {
  if (argument == "--start") {
    options.start = ParseInteger(cursor.TakeValue(argument), argument);
  } else if (argument == "--end") {
    options.end = ParseInteger(cursor.TakeValue(argument), argument);
  } else if (argument == "--columns") {
    options.columns = ParseIntegerList(cursor.TakeValue(argument), argument);
    // Zero columns cannot happen after a successful parse of a value, but the check keeps the
    // one-or-two rule in one place.
    if (options.columns.empty() || options.columns.size() > 2) throw UsageError("--columns takes one or two columns");
  } else if (argument == "--separator") {
    const std::string_view name = cursor.TakeValue(argument);
    const std::optional<FieldSeparator> separator = FindFieldSeparator(name);
    if (!separator) throw UsageError("--separator must be automatic, semicolon, tab, space or comma");
    options.separator = *separator;
  } else if (argument == "--decimation") {
    options.decimation = ParseInteger(cursor.TakeValue(argument), argument);
    if (options.decimation < 1 || options.decimation > 10000) throw UsageError("--decimation must be 1 .. 10000");
  } else if (argument == "--keep-dc") {
    options.keepDc = true;
  } else if (argument == "--analytic") {
    options.analytic = true;
  } else if (!argument.starts_with("--") && options.dataFile.empty()) {
    options.dataFile = argument;
  } else {
    return false;
  }
  return true;
}

bool ImportAndSelect(const ImportOptions& options) {
  // The pipeline calls this with the file's column count and its proposed columns. Requested
  // columns are checked against that count first, and a refusal is rethrown as a usage error
  // prefixed with "--".
  const auto answerFromOptions = [&options](const ImportSettingsRequest& request) {
    if (!options.columns.empty()) {
      try {
        CheckRequestedColumns(options.columns, request.columnCount);
      } catch (const std::invalid_argument& refusal) {
        throw UsageError(std::string("--") + refusal.what());
      }
    }
    ImportSettingsAnswer answer;
    answer.accepted = true;
    answer.separator = options.separator;
    answer.column1 = request.proposedColumn1;
    answer.column2 = request.proposedColumn2;
    if (!options.columns.empty()) {
      // Clamping before narrowing keeps a huge column number from wrapping in int16_t; for
      // example, 40000 becomes 32767.
      answer.column1 = static_cast<std::int16_t>(std::clamp(options.columns[0], 0, 32767));
      // With a single column the imaginary part gets column 0, so no column is used for it.
      answer.column2 =
          options.columns.size() > 1 ? static_cast<std::int16_t>(std::clamp(options.columns[1], 0, 32767)) : 0;
    }
    answer.decimation = static_cast<std::uint16_t>(options.decimation);
    // The mean is removed unless --keep-dc was given.
    answer.removeDcOffset = !options.keepDc;
    answer.analyticTransform = options.analytic;
    return answer;
  };
  const ImportResult imported = ImportDataFile(options.dataFile, answerFromOptions, options.separator);
  if (!imported.loaded) return false;
  // The selection changes only when --start or --end is given; a missing side keeps the current
  // CropStart or CropEnd.
  if (options.start || options.end) Select(options.start.value_or(CropStart), options.end.value_or(CropEnd));
  return true;
}

}  // namespace vorenta::cli
