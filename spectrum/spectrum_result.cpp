/*
 * Copies the process-wide result model and SampleBuffer into a SpectrumResult value after a run,
 * and derives from that copy what callers present: component rows, the curve in ascending
 * frequency and the lines sorted by frequency. TakeSpectrumResult must be called before another
 * run rewrites the tables; RetakeModel later refreshes only the model entries.
 */
#include "spectrum/spectrum_result.h"

#include <algorithm>

#include "spectrum/spectrum_run.h"

namespace vorenta {

namespace {

// Gathers entry i of the four parallel ComponentTable arrays into one record; callers keep i
// within 0 .. kLargestComponentCount.
ComponentRecord TableEntry(int i) {
  return ComponentRecord{ComponentTable.Amplitude[i], ComponentTable.Frequency[i], ComponentTable.Phase[i],
                         ComponentTable.Damping[i]};
}

std::vector<ComplexSample> SampleBufferEntries(std::size_t count) {
  // A requested extent past the buffer yields only the entries it has.
  count = std::min(count, SampleBuffer.size());
  return std::vector<ComplexSample>(SampleBuffer.begin(), SampleBuffer.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

SpectrumResult TakeSpectrumResult(const SpectrumRunReport& report) {
  SpectrumResult result;
  result.Kind = ResultKind;
  // Clamping keeps a stale or out-of-range ComponentCount from indexing past the table; the
  // constant term is read at entry count.
  const int count = std::clamp<int>(ComponentCount, 0, kLargestComponentCount);
  result.Components.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result.Components.push_back(TableEntry(i));
  result.ConstantTerm = TableEntry(count);
  if (result.Kind == result_kind::kSinusoidFit) {
    result.Lines = SpectrumLines.Merged;
  } else {
    result.LevelDb.assign(SpectrumDb.begin(), SpectrumDb.end());
  }
  // Negative lengths count as 0; ModelLength 10000 with ForecastLength 100 asks for 10100 entries,
  // which SampleBufferEntries cuts to the buffer's size.
  const int entries = std::max(report.ModelLength, 0) + std::max(report.ForecastLength, 0);
  result.Model = SampleBufferEntries(static_cast<std::size_t>(entries));
  return result;
}

void RetakeModel(SpectrumResult& result) { result.Model = SampleBufferEntries(result.Model.size()); }

bool LeavesModel(std::int32_t kind) {
  return kind == result_kind::kSinusoidFit || kind == result_kind::kProny || kind == result_kind::kPronyModified ||
         kind == result_kind::kArBurg || kind == result_kind::kArCovariance;
}

bool ListsComponents(std::int32_t kind) {
  return kind == result_kind::kSinusoidFit || kind == result_kind::kProny || kind == result_kind::kPronyModified;
}

std::vector<ComponentRecord> ComponentRows(const SpectrumResult& result) {
  if (result.Kind == result_kind::kSinusoidFit) {
    std::vector<ComponentRecord> rows;
    rows.reserve(result.Components.size() + 1);
    // The constant term leads with frequency 0; damping is zeroed on every row of a sinusoid fit.
    rows.push_back(ComponentRecord{result.ConstantTerm.Amplitude, 0.0, result.ConstantTerm.Phase, 0.0});
    for (const ComponentRecord& c : result.Components) rows.push_back(ComponentRecord{c.Amplitude, c.Frequency, c.Phase, 0.0});
    return rows;
  }
  return ListsComponents(result.Kind) ? result.Components : std::vector<ComponentRecord>{};
}

std::vector<double> LevelsByFrequency(const SpectrumResult& result) {
  std::vector<double> levels(result.LevelDb.size());
  const std::size_t half = result.LevelDb.size() / 2;
  // Rotation by half the length puts the upper half of the bins first: with 10000 bins entry 0 is
  // bin 5000. An empty LevelDb gives an empty vector and never evaluates the modulo.
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = result.LevelDb[(i + half) % result.LevelDb.size()];
  return levels;
}

std::vector<SinModel> LinesByFrequency(const SpectrumResult& result) {
  std::vector<SinModel> lines = result.Lines;
  // stable_sort keeps lines of equal frequency in their merged order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const SinModel& a, const SinModel& b) { return a.Frequency < b.Frequency; });
  return lines;
}

}  // namespace vorenta
