#pragma once
// The "Spectrum estimation" tab at work: the method list and its fields, the
// "Run" button with the nine runs (and "Stop" for the simplex fit), the
// presentation of the results (component table, the two signal-and-model
// plots, the spectrum chart with its strips), the two tool groups, the
// cursor read-outs, "Graph"/"Table", row marking, and the copy and save
// commands of the charts and the table.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <functional>

#include "core/chart_axes.h"
#include "spectrum/spectrum_run.h"
#include "ui/plotting/chart.h"
#include "ui/spectrum_tab/spectrum_page.h"

class QMenu;

namespace vorenta {

class BusyState;
class ChartDrag;
class Platform;
class ViewToolGroup;

class SpectrumView : public QObject {
  Q_OBJECT

 public:
  // `page` holds the built controls; the charts are the window's.
  // `hasSignal` tells whether a signal has been loaded or generated.
  SpectrumView(const SpectrumPage& page, Platform& platform, BusyState& busy, Chart& realChart, Chart& imagChart,
               Chart& spectrumChart, std::function<bool()> hasSignal, QWidget* window);

  // What the spectrum chart draws, as the last run left it.
  enum class SpectrumContent { Curve, Lines };

  // ComboBox2Change: attaches the item's run, sets labels and fields, then
  // the extrapolation field's change.
  void MethodSelected();
  // Edit2Change: ExtrapolationLength from the field, then the show-all of
  // the upper plots.
  void ExtrapolationChanged();
  // A click on "Run" (or "Stop" during a simplex fit).
  void RunClick();
  // The show-all of the upper plots (ToolButton2_4) and of the spectrum
  // chart (ToolButton2__4, after the content the last run attached).
  void ShowAllSignalPlots();
  void ShowAllSpectrum();
  void ShowGraph();
  void ShowTable();
  // Ends a running fit as soon as possible (the pass under way is
  // abandoned); nothing when none runs.
  void RequestStop();
  // Row marking of the component table (attached by a stopped simplex fit).
  void TableRowClicked(int row);
  bool RowMarkingAttached() const { return rowMarking_; }
  // Repaints the charts and strips (after a new selection or signal).
  void Repaint();
  // The spectrum chart's steps after a range or size change.
  void RecomputeSpectrumSteps();
  // Keeps the spectrum tool group above the right-hand panel.
  void PlaceSecondToolGroup();

  // Ctrl+C / Ctrl+Insert on this tab: the table as text in "Table", the
  // spectrum picture in "Graph".
  void CopyCommand();
  void CopyComponentTable();
  // Copy1, Copy2, Copy3: the 1500 x 1000 pictures.
  QImage SpectrumPicture() const;
  QImage SignalPicture(int plot) const;
  // "Save image...", "Save spectrum...", "Save table...".
  void SaveSpectrumImage();
  void SaveSignalImage(int plot);
  void SaveSpectrumCsv();
  void SaveTableCsv();

  SpectrumContent Content() const { return content_; }
  // The name of the run "Run" is attached to, as the method list set it.
  QString AttachedRunHandler() const;
  TickSteps SpectrumXSteps;
  TickSteps SpectrumYSteps;
  // Longest time between two event-processing calls of the last fit (ms).
  qint64 LongestEventGap() const { return longestGap_; }

 private:
  void BuildTools();
  void BuildMenus();
  void InstallPainting();
  void ShowResults();
  void ShowSinusoidResults();
  void FinishRun(const SpectrumRunReport& report, int kind);
  void RunSinusoidFit(int item);
  void ShowResultLabels(bool error, bool passes);
  void LetEventsRun();
  void ShowReadout(bool spectrum, double x, double y);
  void HideReadouts();
  int ContinuationLength() const;
  void PaintSignalPlot(QPainter& painter, int plot);
  void PaintSpectrum(QPainter& painter);
  void AddPictureActions(QMenu* menu, int plot);

  SpectrumPage page_;
  Platform& platform_;
  BusyState& busy_;
  Chart& realChart_;
  Chart& imagChart_;
  Chart& spectrumChart_;
  std::function<bool()> hasSignal_;
  QWidget* window_;
  ViewToolGroup* signalTools_ = nullptr;
  ViewToolGroup* spectrumTools_ = nullptr;
  QAction* autoScale_ = nullptr;
  SpectrumContent content_ = SpectrumContent::Lines;
  int attachedItem_ = 0;
  bool rowMarking_ = false;
  bool fitRunning_ = false;
  bool stopRequested_ = false;
  double shownError_ = 0;
  QElapsedTimer sinceEvents_;
  qint64 longestGap_ = 0;
};

}  // namespace vorenta
