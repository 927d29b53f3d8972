#pragma once
// The "Spectrum estimation" tab at work: the method list and its fields, the
// "Run" button with the nine runs (and "Stop" for the simplex fit), the
// presentation of the results (component table, the two signal-and-model
// plots, the spectrum chart with its strips), the two tool groups, the
// cursor read-outs, "Graph"/"Table" and row marking. The tab owns its
// charts and steps (SpectrumTabState) and its copy and save commands
// (SpectrumExports).

#include <QObject>
#include <functional>

#include "spectrum/spectrum_run.h"
#include "ui/spectrum_tab/spectrum_exports.h"
#include "ui/spectrum_tab/spectrum_page.h"
#include "ui/spectrum_tab/spectrum_tab_state.h"

class QMenu;

namespace vorenta {

class BusyState;
class ChartDrag;
class Platform;
class SpectrumRun;
class ViewToolGroup;

class SpectrumView : public QObject {
  Q_OBJECT

 public:
  // `page` holds the built controls. `hasSignal` tells whether a signal
  // has been loaded or generated.
  SpectrumView(const SpectrumPage& page, Platform& platform, BusyState& busy, std::function<bool()> hasSignal,
               QWidget* window);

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
  // A new signal was loaded or generated: the previous signal's spectrum,
  // model and table go, the spectrum chart returns to -0.5 .. 0.5 by
  // -100 .. 0 dB.
  void ResetForNewSignal();
  // The selection changed: the upper plots span it horizontally (with the
  // extrapolation and, when `fitLevels`, vertically the fitted extremes of
  // their channel over it) and are repainted.
  void FollowSelection(bool fitLevels);
  // The spectrum chart's steps after a range or size change.
  void RecomputeSpectrumSteps();
  // After a resize of the window: the tool group placed, the spectrum
  // chart sized, its steps recomputed, everything repainted.
  void FitToWindow();
  // Keeps the spectrum tool group above the right-hand panel.
  void PlaceSecondToolGroup();

  // Ctrl+C / Ctrl+Insert on this tab.
  void CopyCommand() { exports_.CopyCommand(); }

  // The name of the run "Run" is attached to, as the method list set it.
  QString AttachedRunHandler() const;

 private:
  // "Run": the run, then the levels of the upper plots fitted to the signal
  // and the model.
  void RunAndPresent();
  // A fit of no components: no rows, no lines, no relative error.
  void ClearComponents();
  // The levels of the show-all of the upper plots: the signal over the
  // selection and its continuation, and the model with its forecast.
  void FitSignalPlotLevels();
  void BuildTools();
  void BuildMenus();
  void InstallPainting();
  void ShowSinusoidResults();
  // The results of the fit presented last, while the fit waits or after it.
  SpectrumResult TakeFitResult() const;
  // The bottom panel's word that the drawn model stops before the
  // selection's end.
  void ShowModelCoverage(const SpectrumRunReport& report);
  void ShowSinusoidFit(double error);
  void FinishRun(const SpectrumRunReport& report, int kind);
  void RunStarting(int kind);
  void FitStarting(int count, bool passesShown);
  void RunFinished(const SpectrumRunReport& report, int kind, bool stopped);
  void ShowResultLabels(bool error, bool passes);
  void ShowReadout(bool spectrum, double x, double y);
  void HideReadouts();
  int ContinuationLength() const;
  void PaintSignalPlot(QPainter& painter, int plot);
  void PaintSpectrum(QPainter& painter);
  void AddPictureActions(QMenu* menu, int plot);

  friend struct SpectrumViewProbe;  // the tests' access to the tab's state

  SpectrumPage page_;
  Platform& platform_;
  BusyState& busy_;
  SpectrumTabState state_;
  SpectrumExports exports_;
  std::function<bool()> hasSignal_;
  QWidget* window_;
  SpectrumRun* run_ = nullptr;
  ViewToolGroup* signalTools_ = nullptr;
  ViewToolGroup* spectrumTools_ = nullptr;
  QAction* autoScale_ = nullptr;
  int attachedItem_ = 0;
  bool rowMarking_ = false;
  // The extrapolation field changed during a run; applied when it ends.
  bool extrapolationPending_ = false;
};

}  // namespace vorenta
