#pragma once
// Editing the ridge line on the time-frequency image. While Shift is held
// or Caps Lock mode is on, the mouse on the image edits the line instead of
// navigating: a press adds the anchor, adds a node, starts dragging a node
// (the cursor confined between its neighbours) or, with Ctrl held, deletes
// one; moving the pointer refits the phase model with the pointer as the
// prospective node. The rules live in the engine's RidgeLineEditor; this
// tool forwards the events in image pixels, draws the line, its dots and
// rubber bands, and shows the fit's results in the phase fields.

#include <QObject>
#include <QPoint>
#include <optional>

#include "ui/timefreq_tab/tf_page.h"

class QMouseEvent;
class QPainter;

namespace vorenta {

class PaintBox;
class PhaseMeter;
class Platform;
class RidgeLineEditor;
class TfImageView;
class TimeFrequencyRun;

class RidgeLineTool : public QObject {
  Q_OBJECT

 public:
  // Takes over the image's mouse while editing; `page` holds the phase
  // fields and the "delete line" button.
  // While `run` computes, the line is neither edited nor refitted.
  RidgeLineTool(const TimeFrequencyPage& page, Platform& platform, const TimeFrequencyRun& run, RidgeLineEditor& editor,
                PhaseMeter& meter, TfImageView& image, QObject* parent);
  ~RidgeLineTool() override;

  bool Editing() const { return lineMode_ || capsMode_; }
  // Shift, Caps Lock or Ctrl pressed or released on this tab.
  void KeyChanged(int key, bool pressed);
  // ToolButton3_6: no line, no model.
  void DeleteLine();
  // Refits the model along the line, with the pointer (image pixels) as the
  // prospective node when given and on the image.
  void MeasurePhase(std::optional<QPoint> pointer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MouseDown(QMouseEvent& event);
  void MouseMove(QMouseEvent& event);
  void MouseUp(QMouseEvent& event);
  void PaintLine(QPainter& painter) const;
  void PaintEditing(QPainter& painter) const;
  void PointerMoved();
  void LeaveEditing();
  void NudgePhase(int direction);
  bool HasImage() const;
  bool DeleteMode() const;

  TimeFrequencyPage page_;
  Platform& platform_;
  const TimeFrequencyRun& run_;
  RidgeLineEditor& editor_;
  PhaseMeter& meter_;
  TfImageView& image_;
  PaintBox* box_;
  bool lineMode_ = false;
  bool capsMode_ = false;
  std::optional<QPoint> pointer_;
  int spinnerValue_ = 0;
  bool refitPending_ = false;
};

}  // namespace vorenta
