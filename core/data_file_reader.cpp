/*
 * Turns probe findings into channel data. ReaderDatas copies the probe's structure with all
 * columns cleared, and SetColumn1/SetColumn2 pick channel columns while refusing clashes.
 * ReadDataFile then reopens the file with the same comma reading, skips the header by the probe's
 * line count and fills Channel1, Channel2 and TimeBase row by row. An unopenable file shows a
 * message and returns an empty signal; a bad token or a file shorter than RowCount throws
 * VorentaError.
 */
#include "core/data_file_reader.h"

#include <algorithm>
#include <string_view>

#include "core/data_file_line_reader.h"
#include "core/data_file_messages.h"
#include "core/data_file_tokens.h"
#include "core/error.h"
#include "core/field_separator.h"
#include "core/message_sink.h"
#include "core/messages.h"

namespace vorenta {

ReaderDatas::ReaderDatas(const CheckDatas& check)
    : RowCount(check.RowCount),
      ColumnCount(check.ColumnCount),
      FirstDataLine(check.FirstDataLine),
      FileName(check.FileName),
      CommasSeparateFields(check.CommasSeparateFields) {}

void ReaderDatas::SetColumn1(std::int16_t c) {
  if (c != TimeColumn && c != Column2 && c != DateColumn) Column1 = c;
}

void ReaderDatas::SetColumn2(std::int16_t c) {
  if (c != TimeColumn && c != Column1 && c != DateColumn) Column2 = c;
}

AnalyticSignalClass ReadDataFile(ReaderDatas& settings) {
  DataFileLineReader reader;
  switch (reader.Open(settings.FileName, CommaReading(settings.CommasSeparateFields))) {
    case DataFileLineReader::OpenResult::CannotOpen:
      ShowMessage(kCannotOpenFileMessage);
      settings.RowCount = 0;
      return {};
    case DataFileLineReader::OpenResult::OutOfMemory:
      ShowMessage(kOutOfMemoryMessage);
      return {};
    case DataFileLineReader::OpenResult::Opened: break;
  }
  const std::int32_t rows = settings.RowCount;
  AnalyticSignalClass signal;
  if (!signal.Channel1.Resize(rows) || !signal.Channel2.Resize(rows) || !signal.TimeBase.Resize(rows)) return {};

  std::string_view line;
  for (std::int32_t skipped = 1; skipped < settings.FirstDataLine; ++skipped) {
    // LineNumber() + 1 names the line after the last one read, the first one the file no longer
    // has.
    if (!reader.ReadLine(line)) throw VorentaError(DataErrorMessage(settings.FileName, reader.LineNumber() + 1));
  }
  const std::int16_t column1 = settings.Column1;
  const std::int16_t column2 = settings.Column2;
  // Tokens past the later wanted column are never split. With both columns 0 the column loop never
  // runs, and each row gets only its stamp.
  const std::int32_t lastWanted = std::max(column1, column2);
  // Every row index is below the arrays' count: written without the checks of Set.
  double* const channel1 = signal.Channel1.MutableValues().data();
  double* const channel2 = signal.Channel2.MutableValues().data();
  double* const stamps = signal.TimeBase.MutableValues().data();
  std::int32_t row = 0;
  // row < rows stops at RowCount, so lines added after the probe are ignored.
  while (row < rows && reader.ReadLine(line)) {
    std::size_t position = SkipTokenSeparators(line, 0);
    // A line of separators only uses no row, matching the probe's skipping of zero-token lines.
    if (position == line.size()) continue;
    // A line with fewer tokens than a wanted column leaves that channel's entry unwritten for the
    // row.
    for (std::int32_t column = 1; column <= lastWanted && column <= settings.ColumnCount && position < line.size();
         ++column, position = SkipTokenSeparators(line, position)) {
      if (column != column1 && column != column2) {
        NextToken(line, position);
        continue;
      }
      // The usual token is converted in the pass that finds its end.
      double value = 0.0;
      const std::size_t plainLength = ReadPlainNumberToken(line.substr(position), value);
      if (plainLength > 0) {
        position += plainLength;
      } else if (!ConvertNumberToken(NextToken(line, position), value)) {
        throw VorentaError(NotANumberMessage(settings.FileName, reader.LineNumber()));
      }
      (column == column1 ? channel1 : channel2)[row] = value;
    }
    stamps[row] = row;
    ++row;
  }
  // The file ends early (it changed since the probe): the line that is missing.
  if (row < rows) throw VorentaError(DataErrorMessage(settings.FileName, reader.LineNumber() + 1));
  signal.TimeBase.UpdateStep();
  return signal;
}

}  // namespace vorenta
