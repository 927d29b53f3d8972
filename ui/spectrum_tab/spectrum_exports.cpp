/*
 * Carries out the spectrum tab's copy and save commands. Each command reads the result held in the
 * tab state, the component grid and the global time base, and turns them into clipboard text or
 * images, PNG files, or CSV text. The CSV text is built entirely in memory, with every value
 * passed through Exact, so a non-finite value throws before SaveText opens any dialog. Chart
 * images come from ChartContent lambdas that capture the state by reference and draw the selected
 * content with the export pen width.
 */
#include "ui/spectrum_tab/spectrum_exports.h"

#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/number_format.h"
#include "core/save_formats.h"
#include "core/signal_store.h"
#include "spectrum/result_model.h"
#include "spectrum/spectrum_result.h"
#include "ui/services/busy_state.h"
#include "ui/plotting/chart_export.h"
#include "ui/spectrum_tab/component_table.h"
#include "ui/services/platform.h"
#include "ui/services/recent_folder.h"
#include "ui/spectrum_tab/spectrum_plot.h"

namespace vorenta {

namespace {

const ChartTitles kSpectrumTitles{QStringLiteral("Frequency"), QStringLiteral("Power Spectrum Estimation (dB)")};
const ChartTitles kSignalTitles{QStringLiteral("Samples"), QStringLiteral("Amplitude")};

// A number that reads back to the same double; a value that is not a
// number stops the export, so no file ever holds NaN or INF.
std::string Exact(double value) {
  // Throwing here, before SaveText is reached, aborts the whole export, so no file is offered or
  // written.
  if (!std::isfinite(value)) throw VorentaError("The data to be saved hold a value that is not a number");
  return FormatRoundTrip(value);
}

// Appends the fields as one CSV line.
void AppendCsvLine(std::string& text, std::initializer_list<std::string> fields) {
  // Fields are joined exactly as given, with no quoting or escaping; {"1", "0"} becomes "1,0"
  // followed by a newline.
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) text.push_back(',');
    text.append(field);
    first = false;
  }
  text.push_back('\n');
}

// Asks for a name and writes `text` there; the file appears under that name
// only when completely written. Cancelling writes nothing.
void SaveText(Platform& platform, QWidget* parent, const QString& proposedName, const std::string& text) {
  SaveInLastFolder(platform, parent, QStringLiteral("csv"), proposedName, [&text](const QString& path) {
    QSaveFile file(path);
    const QByteArray bytes = QByteArray::fromStdString(text);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a short write
    // or a failed commit throws and leaves any existing file under that name untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      throw VorentaError("The file \"" + path.toStdString() + "\" could not be written");
    }
  });
}

// The sampling interval in seconds when the time base is a clock (day
// numbers), nothing when it counts samples.
std::optional<double> SecondsPerSample() {
  // A Decimation of 0 counts as no decimation, which also avoids a division by zero.
  const double step = Decimation != 0 ? TimeBase.TimeStep() / Decimation : TimeBase.TimeStep();
  if (step == 1 || !(TimeBase.TimeStep() > 0) || !std::isfinite(TimeBase.TimeStep())) return std::nullopt;
  // The time step counts days, so 86400 turns it into seconds; a step of 1/1440 gives 60.
  return TimeBase.TimeStep() * 86400.0;
}

}  // namespace

SpectrumExports::SpectrumExports(const SpectrumPage& page, const SpectrumTabState& state, Platform& platform,
                                 BusyState& busy, QWidget* window)
    : page_(page), state_(state), platform_(platform), busy_(busy), window_(window) {}

void SpectrumExports::CopyCommand() {
  if (busy_.Refuse(platform_, window_)) return;
  if (page_.Table->isChecked()) {
    CopyComponentTable();
  } else {
    platform_.SetClipboardImage(SpectrumPicture());
  }
}

void SpectrumExports::CopyComponentTable() {
  // The columns hold the components, then the constant term.
  const SpectrumResult& result = state_.result;
  std::vector<double> amplitude, frequency, phase;
  for (const ComponentRecord& component : result.Components) {
    amplitude.push_back(component.Amplitude);
    frequency.push_back(component.Frequency);
    phase.push_back(component.Phase);
  }
  amplitude.push_back(result.ConstantTerm.Amplitude);
  frequency.push_back(result.ConstantTerm.Frequency);
  phase.push_back(result.ConstantTerm.Phase);
  // The count passed is the number of components alone, with the constant term as the extra last
  // entry; the labels keep their "_" marks.
  platform_.SetClipboardText(QString::fromStdString(
      CopyComponentTableText(amplitude, frequency, phase, static_cast<std::int32_t>(result.Components.size()),
                             ComponentRowLabels(page_.StringGrid1), TimeBase.TimeStep())));
}

namespace {

constexpr int kExportPenWidth = 6;

ChartContent SpectrumExportContent(const SpectrumTabState& state) {
  // The lambda holds the state by reference, so it must be used while the state lives; each caller
  // hands it straight to the picture or file writer. Content other than Curve or Lines draws
  // nothing.
  return [&state](QPainter& painter, const Scale& scale) {
    if (state.content == SpectrumContent::Curve) {
      PaintSpectrumCurve(painter, scale, state.result.LevelDb, kExportPenWidth);
    } else if (state.content == SpectrumContent::Lines) {
      PaintLineSpectrum(painter, scale, state.result.Lines, kExportPenWidth);
    }
  };
}

ChartContent SignalContent(const SpectrumTabState& state, int plot) {
  return [&state, plot](QPainter& painter, const Scale& scale) {
    // Plot 0 draws the first channel with the model's real part; any other value draws the second
    // channel with the imaginary part.
    const SignalClass& channel = plot == 0 ? Channel1 : Channel2;
    PaintModelExport(painter, scale,
                     ModelPlotData{channel.Values(), state.result.Model, plot == 1, SelectionStart, SelectionEnd, 0,
                                   true});
  };
}

}  // namespace

QImage SpectrumExports::SpectrumPicture() const {
  return ChartPictureImage(state_.spectrumChart, kSpectrumTitles, SpectrumExportContent(state_));
}

QImage SpectrumExports::SignalPicture(int plot) const {
  return ChartPictureImage(plot == 0 ? state_.realChart : state_.imagChart, kSignalTitles, SignalContent(state_, plot));
}

void SpectrumExports::SaveSpectrumImage() {
  SaveInLastFolder(platform_, window_, QStringLiteral("png"), QStringLiteral("spectrum.png"),
                   [this](const QString& path) {
                     SaveChartPicture(path, state_.spectrumChart, kSpectrumTitles,
                                      SpectrumExportContent(state_));
                   });
}

void SpectrumExports::SaveSignalImage(int plot) {
  SaveInLastFolder(platform_, window_, QStringLiteral("png"), QStringLiteral("signal.png"),
                   [this, plot](const QString& path) {
                     SaveChartPicture(path, plot == 0 ? state_.realChart : state_.imagChart, kSignalTitles,
                                      SignalContent(state_, plot));
                   });
}

void SpectrumExports::SaveSpectrumCsv() {
  const std::optional<double> seconds = SecondsPerSample();
  std::string text = seconds ? "frequency,level_db,frequency_hz\n" : "frequency,level_db\n";
  // The Hz column divides by the seconds per sample; 0.1 cycles per sample at 60 seconds gives
  // about 0.00167 Hz.
  const auto line = [&](double frequency, double level) {
    if (seconds) {
      AppendCsvLine(text, {Exact(frequency), Exact(level), Exact(frequency / *seconds)});
    } else {
      AppendCsvLine(text, {Exact(frequency), Exact(level)});
    }
  };
  const SpectrumResult& result = state_.result;
  if (state_.content == SpectrumContent::Lines) {
    for (const SinModel& model : result.Lines) line(model.Frequency, model.Amplitude);
  } else if (state_.content == SpectrumContent::Curve) {
    const std::vector<double> levels = LevelsByFrequency(result);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // Row i pairs levels[i] with bin (i + kSpectrumBins / 2) % kSpectrumBins, the same half-turn
      // rotation that PaintSpectrumCurve applies to the bins.
      line(SpectrumBinFrequency(static_cast<int>((i + kSpectrumBins / 2) % kSpectrumBins)), levels[i]);
    }
  }
  SaveText(platform_, window_, QStringLiteral("spectrum.csv"), text);
}

void SpectrumExports::SaveTableCsv() {
  // This uses the same fallback to 1 as the table, so frequency_per_time_unit equals cycles per
  // sample when the step is unusable; with step 0.1, a frequency of 0.05 becomes 0.5.
  const double step = (TimeBase.TimeStep() > 0 && std::isfinite(TimeBase.TimeStep())) ? TimeBase.TimeStep() : 1.0;
  std::string text =
      "row,marked,amplitude,frequency_cycles_per_sample,frequency_per_time_unit,phase_rad,damping_per_sample\n";
  const std::vector<ComponentRecord> rows = ComponentRows(state_.result);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    // CSV row r reads the mark of grid row r, so the flag lines up with the rows from
    // ComponentRows, where row 0 is the constant term.
    AppendCsvLine(text, {std::to_string(row + 1), IsRowMarked(page_.StringGrid1, row) ? "1" : "0",
                         Exact(rows[r].Amplitude), Exact(rows[r].Frequency), Exact(rows[r].Frequency / step),
                         Exact(rows[r].Phase), Exact(rows[r].Damping)});
  }
  SaveText(platform_, window_, QStringLiteral("components.csv"), text);
}

}  // namespace vorenta
