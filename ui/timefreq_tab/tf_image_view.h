#pragma once
// The time-frequency image of the tab: TfBitmap (8-bit grey) filled from
// the engine's raster through CellMap and TfMap (the progress bar shows
// while it renders), the frequency scale (PaintBox11) with "Fs=", the time
// scale (PaintBox10), the two signal strips on StripMap1 and StripMap2 with
// the tick steps of both scales, the clip levels (applied on Enter or on
// leaving their fields), brightness and contrast, the deferred redraw
// after bursts of resizes, and the navigation: the four view tools with
// their rubber bands, pan with the picture shifted during the drag, show
// all, "1:1", and the "F:"/"T:" read-outs.
//
// Navigation works on TfMap (columns, normalised frequency); CellMap always
// follows it: the same columns, and the matrix rows of the frequencies
// (row 0 at FreqMin, row Rows - 1 at FreqMax).

#include <QImage>
#include <QObject>
#include <array>
#include <functional>

#include "core/chart_axes.h"
#include "timefreq/image_fta.h"
#include "ui/plotting/chart.h"
#include "ui/timefreq_tab/tf_image_frame.h"
#include "ui/timefreq_tab/tf_page.h"

class QTimer;

namespace vorenta {

class PaintBox;
class PhaseMeter;
class Platform;
class TimeFrequencyRun;
class ViewToolGroup;

class TfImageView : public QObject {
  Q_OBJECT

 public:
  // `page` holds the tab's built controls; `timer` is the window's 1 ms
  // Timer1. The run tells which renderer applies and whether the matrices
  // are being written; the meter holds the model the strips draw.
  TfImageView(const TimeFrequencyPage& page, Platform& platform, const TimeFrequencyRun& run,
              const PhaseMeter& meter, QTimer* timer, QObject* parent);

  // Rebuilds the picture from CurrentAnalysis (nothing while a run writes
  // the matrices or when it has no columns) and repaints image and strips.
  // Equal clip levels are reported and leave the picture as it was.
  void RenderImage();
  // Starts (or restarts) the 30-tick countdown to one RenderImage.
  void ScheduleRedraw();
  // The whole result, as a run leaves it.
  void ShowAll();
  // One matrix cell per pixel around the view centre (grid estimators), or
  // one window per pixel column with the whole frequency range (component
  // estimators).
  void OneToOne();
  // After a new signal: the strips' value ranges and, until a run, the
  // selection as their sample range and no image.
  void NewSignal();

  // Both strips again (the phase model changed).
  void RepaintStrips();
  // The read-outs under image pixel `pixel`.
  void ShowReadouts(QPoint pixel);
  // The grey mapping of the fields (clip levels) and of the hidden
  // brightness and contrast bars.
  GreyMapping Grey() const;
  double SamplingRate() const;

  const QImage& TfBitmap() const { return bitmap_; }
  // CellMap (x in columns, y in matrix rows) and TfMap (x in columns, y in
  // normalised frequency) on the image; StripMap2 (x in samples) on the
  // imaginary strip.
  const Chart& CellMap() const { return cellMap_; }
  const Chart& TfMap() const { return tfMap_; }
  const Chart& StripMap2() const { return stripMap2_; }
  // The frequency scale's steps, in the units of "Fs=".
  TickSteps FrequencySteps() const { return frequencySteps_; }
  // TfMap sized to the image as it is now.
  const Chart& FittedTfMap();
  // What the exported picture is made of: the result, its renderer, the
  // view sized to the image and the grey mapping of the fields.
  ImageFrameSource FrameSource();
  PaintBox* Image() const { return page_.Image; }
  int RenderCount() const { return renderCount_; }

  // Drawn over the picture on every repaint (the ridge line), and over it
  // as an overlay (dots and rubber bands while editing).
  std::function<void(QPainter&)> PaintLine;
  std::function<void(QPainter&)> PaintEditing;

 protected:
  // Hides the read-outs when the mouse enters the parameter panel.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowReadoutsAt(double column, double frequency);
  void HideReadouts();
  std::array<QLabel*, 4> Readouts() const;
  void InstallPainting();
  void InstallNavigation();
  void InstallFields();
  void FitMapsToImage();
  void RenderRaster();
  void TimerTick();
  void SyncCellMap();
  void AlignStrips();
  void RecomputeSteps();
  void RepaintScales();
  void ViewChanged();
  void ShiftBitmap(const Scale& before);
  void PaintStrip(QPainter& painter, int channel);
  // How far right of the strips' left edge the image starts (the width of
  // the frequency scale, which Splitter5 changes).
  int ImageOffset() const;

  TimeFrequencyPage page_;
  Platform& platform_;
  const TimeFrequencyRun& run_;
  const PhaseMeter& meter_;
  QTimer* timer_;
  Chart cellMap_;
  Chart tfMap_;
  Chart stripMap1_;
  Chart stripMap2_;
  TickSteps frequencySteps_;
  TickSteps stripSteps_;
  ViewToolGroup* tools_ = nullptr;
  ImageFTA image_;
  QImage bitmap_;
  int redrawCountdown_ = 30;
  int renderCount_ = 0;
  bool panning_ = false;
  Scale panBefore_;
};

}  // namespace vorenta
