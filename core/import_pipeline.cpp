/*
 * Runs a data-file import from probe to stored signal, and checks the column numbers a caller asks
 * for by number. ImportDataFile probes the file and hands a request built by MakeRequest to the
 * settings callback. When the answer names another separator it probes again, then reads,
 * decimates and post-processes into a local signal. The global store, ranges and settings are
 * assigned only after every step that can refuse has passed. Each request carries probeWith, which
 * re-runs the probe silently for another separator, so MakeRequest and ProbeForSettings call each
 * other.
 */
#include "core/import_pipeline.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/analytic_transform.h"
#include "core/data_file_messages.h"
#include "core/data_file_preview.h"
#include "core/data_file_probe.h"
#include "core/data_file_reader.h"
#include "core/decimation.h"
#include "core/message_sink.h"
#include "core/messages.h"
#include "core/signal_store.h"

namespace vorenta {
namespace {

// Upper bound for the answer's decimation factor; the lower bound is 1, so a factor of 0 reads as
// 1.
constexpr std::uint16_t kLargestDecimation = 10000;
// Data rows the settings dialog previews.
constexpr int kPreviewRows = 5;

// Declared ahead because the probeWith lambda in MakeRequest calls it, while it calls MakeRequest.
ImportSettingsRequest ProbeForSettings(const std::string& filePath, FieldSeparator separator);

// The request for a probed file (`check`, refused with `refusal` when that is
// not empty).
ImportSettingsRequest MakeRequest(const std::string& filePath, const CheckDatas& check, FieldSeparator separator,
                                  const std::string& refusal) {
  ImportSettingsRequest request;
  request.filePath = filePath;
  request.caption = "Структура файла " + std::string(FileNameWithoutFolder(filePath)) + " и доп. параметры";
  request.decimation = Decimation;
  request.separator = separator;
  request.refusal = refusal;
  // Captures the path by value, so the callback stays usable after the caller's string is gone.
  request.probeWith = [filePath](FieldSeparator other) { return ProbeForSettings(filePath, other); };
  // A refused request keeps the default column count, proposals and preview.
  if (!refusal.empty()) return request;
  request.columnCount = check.ColumnCount;
  request.selectorsEnabled = check.ColumnCount >= 2;
  request.proposedColumn1 = request.selectorsEnabled ? check.Column1 : std::int16_t{1};
  request.proposedColumn2 = request.selectorsEnabled ? check.Column2 : std::int16_t{0};
  request.commasSeparateFields = check.CommasSeparateFields;
  request.previewRows = ReadPreviewRows(check, kPreviewRows);
  return request;
}

ImportSettingsRequest ProbeForSettings(const std::string& filePath, FieldSeparator separator) {
  CheckDatas check;
  const std::string refusal = ProbeFileSilently(check, filePath, separator);
  return MakeRequest(filePath, check, separator, refusal);
}

// A column of the answer, "not used" (0) when outside the file's columns.
std::int16_t ColumnWithin(std::int16_t column, std::uint16_t columnCount) {
  // Example: with 3 columns, 3 stays 3, while 4 or -1 gives 0.
  return column >= 1 && column <= columnCount ? column : std::int16_t{0};
}

// The channel columns the reader takes from an accepted answer for the file
// as probed (`check`): a one-column file offers no choice.
void ChooseColumns(const CheckDatas& check, const ImportSettingsAnswer& answer, ReaderDatas& columns) {
  if (check.ColumnCount < 2) {
    columns.SetColumn1(1);
    return;
  }
  columns.SetColumn1(ColumnWithin(answer.column1, check.ColumnCount));
  columns.SetColumn2(ColumnWithin(answer.column2, check.ColumnCount));
}

ImportResult Refuse(const std::string& message) {
  ShowMessage(message);
  return {};
}

}  // namespace

ImportResult ImportDataFile(const std::string& filePath, const ImportSettingsStep& settingsStep,
                            FieldSeparator separator) {
  CheckDatas check;
  // A zero from the probe ends the import with no further message here.
  if (ProbeFile(check, filePath, separator) == 0) return {};

  const ImportSettingsAnswer answer = settingsStep(MakeRequest(filePath, check, separator, {}));
  // Cancel abandons the import: the signal on screen may be the only copy
  // of a generated or cropped one.
  if (!answer.accepted) return {};
  // The new probe overwrites check, so the column count used below is the one for the separator
  // the answer names.
  if (answer.separator != separator && ProbeFile(check, filePath, answer.separator) == 0) return {};
  ReaderDatas columns(check);
  ChooseColumns(check, answer, columns);
  const std::uint16_t factor = std::clamp<std::uint16_t>(answer.decimation, 1, kLargestDecimation);
  if (columns.Column1 == 0 && columns.Column2 == 0) return Refuse(kNoChannelColumnMessage);

  AnalyticSignalClass signal = ReadDataFile(columns);
  if (signal.Channel1.Count() == 0) return {};
  // Example: a factor of 10 with 7 rows is refused; with 10 rows the import goes on.
  if (signal.Channel1.Count() < factor) return Refuse(kTooFewRowsForDecimationMessage);
  const std::int32_t length = DecimateSignal(signal, factor);
  if (length <= 0) return {};
  // The range is inclusive: 0 .. length - 1 covers every decimated sample.
  if (answer.removeDcOffset) RemoveChannelMeans(signal, 0, length - 1);
  const bool oneColumnRead = columns.Column1 == 0 || columns.Column2 == 0;
  // Both columns zero was refused above, so this runs only when exactly one column was read.
  if (answer.analyticTransform && oneColumnRead && !ApplyAnalyticTransform(signal, columns)) return {};

  // Nothing can fail from here on: the store and the settings change together.
  SignalStore = std::move(signal);
  SignalLength = static_cast<std::uint32_t>(length);
  SelectionStart = CropStart = 0;
  SelectionEnd = CropEnd = length - 1;
  Decimation = factor;
  RemoveDcOffset = answer.removeDcOffset;
  AnalyticTransform = answer.analyticTransform;
  // Both columns zero was refused earlier, so this equals Column1 != 0.
  Channel1Present = columns.Column2 == 0 || columns.Column1 != 0;
  Channel2Present = columns.Column2 != 0;

  ImportResult result;
  result.loaded = true;
  result.windowCaption = filePath;
  result.channel1Present = Channel1Present;
  result.channel2Present = Channel2Present;
  result.decimation = factor;
  // Example: a factor of 4 gives 0.25.
  result.samplingFrequency = 1.0 / factor;
  result.signalLength = SignalLength;
  return result;
}

void CheckRequestedColumns(std::span<const int> columns, std::uint16_t columnCount) {
  if (columns.size() > 2) throw std::invalid_argument("columns: one or two columns, not " + std::to_string(columns.size()));
  const std::string fileHas =
      " (the file has " + std::to_string(columnCount) + (columnCount == 1 ? " column)" : " columns)");
  for (const int column : columns) {
    if (column < 0 || column > columnCount) {
      throw std::invalid_argument("columns: the file has no column " + std::to_string(column) + fileHas);
    }
  }
  // Refuses {}, {0} and {0, 0}; {0, 2} reads the imaginary part alone.
  if (columns.empty() || (columns[0] == 0 && (columns.size() == 1 || columns[1] == 0))) {
    throw std::invalid_argument("columns: column 0 alone reads nothing" + fileHas);
  }
  if (columns.size() == 2 && columns[0] == columns[1]) {
    throw std::invalid_argument("columns: column " + std::to_string(columns[0]) + " given twice");
  }
  // The import reads the one column of such a file as the real part.
  if (columnCount == 1 && columns[0] != 1) {
    throw std::invalid_argument("columns: the file's only column 1 is read as the real part, not as column " +
                                std::to_string(columns[0]));
  }
}

}  // namespace vorenta
