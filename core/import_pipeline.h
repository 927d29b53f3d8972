#pragma once
// The whole import of a delimited text file as one engine call: structure
// probe, settings step (a callback: the UI shows the import settings dialog
// there, tests and the command-line tool answer directly), reader,
// post-processing (decimation, DC offset removal, analytic transform) and the
// replacement of the signal store.
//
// Everything is built in a temporary first; the store, the ranges and the
// settings (Decimation, RemoveDcOffset, AnalyticTransform) change only when
// the import succeeds. A refusal leaves all of them untouched.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/field_separator.h"

namespace vorenta {

// What the settings dialog needs to show.
struct ImportSettingsRequest {
  std::string filePath;         // the full path as chosen
  std::string caption;          // "Структура файла " + name without folder + " и доп. параметры"
  std::uint16_t columnCount = 0;
  std::int16_t proposedColumn1 = 0;  // 1-based column proposed for Channel1, 0 = none
  std::int16_t proposedColumn2 = 0;  // likewise for Channel2 (the probe proposes none)
  bool selectorsEnabled = false;     // false when the file has fewer than 2 columns
  std::uint16_t decimation = 1;      // the current Decimation
  bool removeDcOffset = true;        // the check boxes start from their defaults
  bool analyticTransform = false;
  FieldSeparator separator = FieldSeparator::kAutomatic;  // the choice the file was probed with
  bool commasSeparateFields = false;                      // the reading of its commas that choice gave
  // The first data rows as the reader will take them, tokens per row.
  std::vector<std::vector<std::string>> previewRows;
  // Why the file cannot be read with this separator (then the structure
  // above is empty); empty when it can.
  std::string refusal;
  // The same request for the file probed with another separator, for a
  // dialog that lets the user change it. Shows nothing.
  std::function<ImportSettingsRequest(FieldSeparator)> probeWith;
};

// The dialog's answer.
struct ImportSettingsAnswer {
  bool accepted = false;         // OK (true) or Cancel (false): Cancel abandons the import
  std::int16_t column1 = 0;      // chosen columns; 0 = "не использ."
  std::int16_t column2 = 0;
  std::uint16_t decimation = 1;  // clamped to 1 .. 10000
  bool removeDcOffset = true;
  bool analyticTransform = false;
  FieldSeparator separator = FieldSeparator::kAutomatic;  // the columns refer to the file read with it
};

using ImportSettingsStep = std::function<ImportSettingsAnswer(const ImportSettingsRequest&)>;

// What the caller needs to reset its views after a successful import.
struct ImportResult {
  bool loaded = false;          // false: refused, the reason has been shown, nothing changed
  std::string windowCaption;    // the full path (main-window caption), set when loaded
  bool channel1Present = false; // as stored in Channel1Present / Channel2Present
  bool channel2Present = false;
  std::uint16_t decimation = 1;    // the factor D applied
  double samplingFrequency = 1.0;  // 1 / D, for the "Fs=" field
  std::uint32_t signalLength = 0;  // SignalLength after the import
};

// Imports the file at `filePath` into the signal store.
//
// Order: probe with `separator` (messages "Нельзя открыть файл", "Недостаточно памяти", the
// data-error message "Неверные данные в файле <name>,\nСтрока: <n>", or the
// refusal of files without two data lines) -> `settingsStep` (called once,
// only after a successful probe) -> reader -> decimation, DC offset,
// analytic transform -> store replacement.
//
// Cancel in the settings step abandons the import without a message
// (result.loaded false, nothing changed). An answer with another separator
// probes the file again with it (its refusal shown as above). With OK the
// chosen columns are
// applied through the guarded setters (a column outside 1 .. ColumnCount
// counts as "not used"); for a one-column file column 1 is read whatever the
// answer; the decimation and the two options of the answer apply.
//
// Refusals (shown through ShowMessage, result.loaded false, nothing changed):
// every probe failure; no channel column chosen; fewer rows than the
// decimation factor; the reader failing to open the file or to allocate.
// Throws VorentaError (nothing changed) when a chosen channel column holds a
// date or time token; its message names the file and the line. Throws
// VorentaError when post-processing would overflow.
ImportResult ImportDataFile(const std::string& filePath, const ImportSettingsStep& settingsStep,
                            FieldSeparator separator = FieldSeparator::kAutomatic);

// The channel columns a caller asked for by number (command line, Python),
// first the real part, then, optionally, the imaginary part, checked against
// the `columnCount` columns of the file: throws std::invalid_argument with a
// message that starts "columns: " and names the column for a column the file
// lacks (below 0, above columnCount, or 0 alone), the same column twice, or
// more than two, and, for a file of one column (which the import reads as
// the real part), anything but column 1 first. 0 as the first column reads
// the imaginary part alone.
void CheckRequestedColumns(std::span<const int> columns, std::uint16_t columnCount);

}  // namespace vorenta
