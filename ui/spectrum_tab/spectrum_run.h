#pragma once
// The run of the spectrum tab: "Run" starts the method the list attached
// over the selection, and during a "Simplex" fit the same button reads
// "Stop". The engine works on a worker thread while the window's events go
// on (RunInBackground); the tab's views are frozen meanwhile, except that a
// fit's results are shown after every pass. A "Simplex" fit also ends by
// itself once kStallLimit passes in a row improved the best relative error
// by no more than 0.1 % of it. The presentation of what a run leaves in the
// result model is the view's: the run tells it by its signals.

#include <QObject>
#include <QString>
#include <memory>

#include "spectrum/spectrum_run.h"
#include "ui/services/window_run_callback.h"
#include "ui/spectrum_tab/spectrum_page.h"

class QWidget;

namespace vorenta {

class BusyState;
class Platform;

// The result kind a method-list item produces.
int KindOfMethodItem(int item);

class SpectrumRun : public QObject {
  Q_OBJECT

 public:
  // Passes in a row without a gain after which a "Simplex" fit ends.
  static constexpr int kStallLimit = 20;

  SpectrumRun(const SpectrumPage& page, Platform& platform, BusyState& busy, QWidget* window);

  // A click on "Run": runs the method of list item `item` over the
  // selection; during a "Simplex" fit it is "Stop" (the pass under way is
  // dropped, the best fit stays).
  void Click(int item);
  // Ends a running fit as soon as possible; nothing when none runs.
  void RequestStop();
  bool FitRunning() const { return fitRunning_; }

 Q_SIGNALS:
  // A run of `kind` is about to compute (after its parameters were accepted).
  void Starting(int kind);
  // A sinusoid fit of `count` components starts: the stored fit is shown.
  void FitStarting(int count, bool passesShown);
  // A pass of a fit ended; the model presents the best fit with `error`.
  void FitPresented(double error);
  // The run ended (not when it failed), also one that computed nothing
  // (report.Computed false). `stopped`: a "Simplex" fit ended by "Stop" or
  // by its stall limit.
  void Finished(const SpectrumRunReport& report, int kind, bool stopped);

 private:
  void RunMethod(int item);
  void RunSinusoidFit(int item);
  RunAnswer PassEnded(const FitProgress& progress);
  void ShowPassCount();
  void EndFit();

  SpectrumPage page_;
  Platform& platform_;
  BusyState& busy_;
  QWidget* window_;
  WindowRunCallback callback_;
  bool fitRunning_ = false;
  bool simplex_ = false;
  bool stopped_ = false;
  double shownError_ = 0;
  int completedPasses_ = 0;
  int stalledPasses_ = 0;
  double bestError_ = 0;
};

}  // namespace vorenta
