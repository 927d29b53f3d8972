#pragma once
// The "Time-frequency distribution" tab at work: the method list and its
// parameter fields, "Run" / "Pause" / "Continue" and "Stop" with the
// progress display, "AutoColor", the image with its navigation, the ridge
// line, and the copy and save commands of the image's menu.

#include <QElapsedTimer>
#include <QObject>
#include <memory>

#include "timefreq/phase_meter.h"
#include "timefreq/ridge_line_editor.h"
#include "ui/timefreq_tab/tf_image_view.h"
#include "ui/timefreq_tab/tf_page.h"
#include "ui/timefreq_tab/tf_run.h"

class QAction;
class QTimer;

namespace vorenta {

class BusyState;
class Platform;
class RidgeLineTool;
class TfExports;

class TimeFrequencyView : public QObject {
  Q_OBJECT

 public:
  // `page` holds the built controls; `timer1` is the window's 1 ms timer.
  TimeFrequencyView(const TimeFrequencyPage& page, Platform& platform, BusyState& busy, QTimer* timer1,
                    QWidget* window);
  ~TimeFrequencyView() override;

  // ComboBox1Change: the parameter fields of the chosen method.
  void MethodChanged();
  // Button8: "Run" (fresh), "Continue" (paused) or "Pause" (running).
  void RunClick();
  // Button9 "Stop", while paused: the run ends where it stopped.
  void StopClick();
  // The window is closing: the run ends as soon as possible.
  void End();
  // After an import or a generation: the previous result, image and ridge
  // line go.
  void NewSignal();
  // The same with the strips laid out for the channels present and "Fs="
  // set to the signal's sampling frequency.
  void ShowNewSignal(bool bothChannels, double samplingFrequency);

  TfRunState State() const { return run_.State(); }
  TfImageView& Image() const { return *image_; }
  RidgeLineTool& Ridge() const { return *ridge_; }
  const RidgeLineEditor& Editor() const { return editor_; }
  const PhaseMeter& Meter() const { return meter_; }

  // The copy and save commands of the image's menu.
  TfExports& Exports() const { return *exports_; }

 private:
  void BuildMenu();
  void Execute();
  void ShowProgress(const WindowProgress& progress);
  void ShowRunControls(bool running);
  void FinishRun();
  void ApplyAutoColor();
  AnalysisParameters ReadParameters();

  TimeFrequencyPage page_;
  Platform& platform_;
  BusyState& busy_;
  QWidget* window_;
  TimeFrequencyRun run_;
  RidgeLineEditor editor_;
  PhaseMeter meter_;
  TfImageView* image_ = nullptr;
  RidgeLineTool* ridge_ = nullptr;
  std::unique_ptr<TfExports> exports_;
  QAction* autoColor_ = nullptr;
  QElapsedTimer sinceProgressShown_;
};

}  // namespace vorenta
