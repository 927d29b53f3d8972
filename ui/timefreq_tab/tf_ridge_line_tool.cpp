/*
 * Sits between the image's PaintBox and the ridge-line editor: while Editing() (Shift held, or
 * Caps Lock mode on) the box's mouse events go to the editor in image pixels, otherwise to the
 * handlers the box had before. An application-wide event filter tracks Shift, Caps Lock and Ctrl
 * on the tab's window and switches the mode. Presses, drags and pointer moves call MeasurePhase,
 * which refits through PhaseMeter and writes the results into the phase fields; refits during
 * pointer moves are merged through a zero-delay timer. PaintLine draws the line through the image
 * view's hook, and PaintEditing draws the dots and rubber bands through the overlay.
 */
#include "ui/timefreq_tab/tf_ridge_line_tool.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "core/number_format.h"
#include "timefreq/current_analysis.h"
#include "timefreq/harmonic_fit.h"
#include "timefreq/phase_meter.h"
#include "timefreq/ridge_line_editor.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/plotting/plot_kit.h"
#include "ui/timefreq_tab/tf_image_view.h"
#include "ui/timefreq_tab/tf_run.h"

namespace vorenta {

namespace {

const QColor kLineColour(255, 0, 0);
constexpr int kLineWidth = 3;
constexpr int kDotWidth = 10;
constexpr double kPhaseNudge = 0.01;

QPoint Pixel(PixelPoint p) { return {p.column, p.row}; }

// The "delete line" button's picture: a red ridge line struck through.
QIcon DeleteLineIcon() {
  QPixmap pixmap(31, 31);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kLineColour, 3));
  painter.drawPolyline(QPolygon({QPoint(4, 24), QPoint(12, 16), QPoint(19, 18), QPoint(27, 7)}));
  painter.setPen(QPen(QColor(40, 40, 40), 2));
  painter.drawLine(7, 7, 24, 24);
  painter.drawLine(24, 7, 7, 24);
  return QIcon(pixmap);
}

}  // namespace

RidgeLineTool::RidgeLineTool(const TimeFrequencyPage& page, Platform& platform, const TimeFrequencyRun& run,
                             RidgeLineEditor& editor, PhaseMeter& meter, TfImageView& image, QObject* parent)
    : QObject(parent), page_(page), platform_(platform), run_(run), editor_(editor), meter_(meter), image_(image),
      box_(page.Image) {
  // The box's current handlers are captured before they are replaced, so outside editing the
  // navigation handlers still get every event.
  const PaintBox::MouseHandler down = box_->OnMouseDown;
  const PaintBox::MouseHandler move = box_->OnMouseMove;
  const PaintBox::MouseHandler up = box_->OnMouseUp;
  const PaintBox::PaintHandler overlay = box_->OnOverlay;
  box_->OnMouseDown = [this, down](QMouseEvent& event) { Editing() ? MouseDown(event) : down(event); };
  box_->OnMouseMove = [this, move](QMouseEvent& event) {
    // The pointer is recorded on every move, even outside editing, so pressing Shift can show the
    // cursor and rubber band at once without waiting for a move.
    pointer_ = event.position().toPoint();
    Editing() ? MouseMove(event) : move(event);
  };
  box_->OnMouseUp = [this, up](QMouseEvent& event) { Editing() ? MouseUp(event) : up(event); };
  // The earlier overlay paints first, so the dots and rubber bands lie on top of it.
  box_->OnOverlay = [this, overlay](QPainter& painter) {
    if (overlay) overlay(painter);
    if (Editing()) PaintEditing(painter);
  };
  box_->setCursor(Qt::CrossCursor);
  image_.PaintLine = [this](QPainter& painter) { PaintLine(painter); };

  page_.DeleteLine->setIcon(DeleteLineIcon());
  connect(page_.DeleteLine, &QToolButton::clicked, this, [this] { DeleteLine(); });
  connect(page_.Modes, &QSpinBox::valueChanged, this, [this] { MeasurePhase(std::nullopt); });
  // With AutoPhase on, the fit writes this field itself under a signal blocker, so only a typed
  // phase triggers a refit.
  connect(page_.InitialPhase, &QLineEdit::textChanged, this, [this] {
    if (!page_.AutoPhase->isChecked()) MeasurePhase(std::nullopt);
  });
  // The direction comes from the previous value: a spinner going from 0 to 1 gives +1 and adds
  // kPhaseNudge (0.01). The new text then fires textChanged, which refits.
  connect(page_.PhaseSpinner, &QSpinBox::valueChanged, this, [this](int value) {
    const int direction = value > spinnerValue_ ? 1 : -1;
    spinnerValue_ = value;
    if (!page_.AutoPhase->isChecked()) NudgePhase(direction);
  });
  // The application filter sees key events for every widget, and the tab filter sees the tab's
  // Show event.
  qApp->installEventFilter(this);
  page_.Tab->installEventFilter(this);
}

RidgeLineTool::~RidgeLineTool() {
  // At application teardown qApp may already be gone.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool RidgeLineTool::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == page_.Tab && type == QEvent::Show) {
    // Caps Lock may have changed while another tab was shown.
    capsMode_ = platform_.IsCapsLockOn();
  } else if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && page_.Tab->isVisible()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Only keys within the tab's own window count. Auto-repeat is ignored, so a held Shift does
    // not keep toggling.
    if (widget != nullptr && widget->window() == page_.Tab->window() && !key.isAutoRepeat()) {
      KeyChanged(key.key(), type == QEvent::KeyPress);
    }
  }
  // The base result is returned, so key events are never consumed here and still reach their
  // widgets.
  return QObject::eventFilter(watched, event);
}

// A key event reaches the filter once per widget it propagates through, so
// every branch acts only on a change of its mode.
void RidgeLineTool::KeyChanged(int key, bool pressed) {
  switch (key) {
    case Qt::Key_Shift:
      // For example, Shift pressed while lineMode_ is false sets it and enters editing; the same
      // event seen again at a parent widget finds lineMode_ == pressed and returns. Shift is
      // ignored while Caps Lock mode is on.
      if (capsMode_ || lineMode_ == pressed) return;
      lineMode_ = pressed;
      if (pressed) {
        PointerMoved();
      } else {
        LeaveEditing();
      }
      break;
    case Qt::Key_CapsLock: {
      // The lock state is read from the platform on the press rather than toggled, so it cannot
      // drift out of step with the key.
      const bool on = platform_.IsCapsLockOn();
      if (!pressed || on == capsMode_) return;
      capsMode_ = on;
      if (on) {
        PointerMoved();
      } else {
        LeaveEditing();
      }
      break;
    }
    case Qt::Key_Control:
      // Ctrl only changes what the cursor shows; its release refits without a prospective node.
      PointerMoved();
      if (!pressed) MeasurePhase(std::nullopt);
      break;
    default:
      return;
  }
  box_->update();
}

void RidgeLineTool::LeaveEditing() {
  // One mode can end while the other still holds, for example Caps Lock turned off while Shift is
  // down; editing then continues unchanged.
  if (Editing()) return;
  editor_.StopDragging();
  box_->setCursor(Qt::CrossCursor);
  platform_.ReleaseCursor();
  box_->Invalidate();
  MeasurePhase(std::nullopt);
}

// The image must have columns, and no run may be writing them: the line is
// placed on the run's image, and the fit's minimiser storage is
// process-wide, so no refit runs beside an estimator.
bool RidgeLineTool::HasImage() const {
  return CurrentAnalysis->Columns > 0 && run_.State() != TfRunState::Running;
}

bool RidgeLineTool::DeleteMode() const { return platform_.IsLeftControlDown() || platform_.IsRightControlDown(); }

void RidgeLineTool::PointerMoved() {
  // Moves are ignored outside editing, before any pointer is known, without an image, or off the
  // box.
  if (!Editing() || !pointer_ || !HasImage() || !box_->rect().contains(*pointer_)) return;
  const Scale& tfMap = image_.FittedTfMap();
  const int near = NodeNear(editor_.Line(), tfMap, pointer_->x(), pointer_->y());
  // No drag is in progress and a node is near: Ctrl shows the forbidden cursor, except at the
  // first node, which always shows the move cursor.
  if (editor_.DraggedNode() < 0 && near >= 0) {
    box_->setCursor(DeleteMode() && near > 0 ? Qt::ForbiddenCursor : Qt::SizeAllCursor);
  } else {
    box_->setCursor(Qt::CrossCursor);
  }
  box_->update();
  // A refit of a long selection takes tens of milliseconds: moves that
  // arrive meanwhile are merged into one refit at the latest pointer, so
  // the pointer never lags behind a queue of refits.
  if (refitPending_) return;
  refitPending_ = true;
  // The editing mode is checked again when the timer fires, because it may have ended before the
  // queued refit runs.
  QTimer::singleShot(0, this, [this] {
    refitPending_ = false;
    if (Editing()) MeasurePhase(pointer_);
  });
}

void RidgeLineTool::MouseMove(QMouseEvent& event) {
  image_.ShowReadouts(event.position().toPoint());
  PointerMoved();
}

void RidgeLineTool::MouseDown(QMouseEvent& event) {
  if (event.button() != Qt::LeftButton || !HasImage()) return;
  const QPoint at = event.position().toPoint();
  pointer_ = at;
  const Scale& tfMap = image_.FittedTfMap();
  // The editor decides the outcome. Only a started drag confines the cursor, to the band's columns
  // over the box's full height, mapped to screen coordinates.
  const RidgeLineEditor::Press press = editor_.PressAt(at.x(), at.y(), DeleteMode(), tfMap);
  if (press.outcome == RidgeLineEditor::PressOutcome::kDragStarted) {
    platform_.ConfineCursor(QRect(box_->mapToGlobal(QPoint(press.band.left, 0)),
                                  box_->mapToGlobal(QPoint(press.band.right, box_->height() - 1))));
    // During a drag the pointer is the prospective node of the refit; any other outcome refits
    // along the line alone.
    MeasurePhase(at);
  } else {
    MeasurePhase(std::nullopt);
  }
  box_->Invalidate();
}

void RidgeLineTool::MouseUp(QMouseEvent& event) {
  if (editor_.DraggedNode() < 0) return;
  const QPoint at = event.position().toPoint();
  // The editor takes the release position as the dragged node's final place.
  editor_.ReleaseAt(at.x(), at.y(), image_.FittedTfMap());
  platform_.ReleaseCursor();
  MeasurePhase(std::nullopt);
  box_->Invalidate();
}

void RidgeLineTool::MeasurePhase(std::optional<QPoint> pointer) {
  // The refit needs a line, and it must not run beside an estimator because the fit storage is
  // shared.
  if (editor_.Line().Empty() || run_.State() == TfRunState::Running) return;
  HarmonicFitSettings settings;
  settings.modes = ClampModeCount(page_.Modes->value());
  settings.autoPhase = page_.AutoPhase->isChecked();
  settings.initialPhase = ReadDecimal(page_.InitialPhase->text().toStdString());
  std::optional<ProspectiveNode> prospective;
  if (pointer && box_->rect().contains(*pointer) && HasImage()) {
    prospective = editor_.PointerAt(pointer->x(), pointer->y(), image_.FittedTfMap());
  }
  const std::optional<HarmonicFitResult> fit = meter_.Measure(editor_.Line(), prospective, settings);
  // When no fit comes back, every field keeps its previous content.
  if (!fit) return;
  {
    // The blocker stops writing the fitted mode count from firing valueChanged and starting
    // another refit.
    const QSignalBlocker quietModes(page_.Modes);
    page_.Modes->setValue(fit->modes);
  }
  page_.PhaseResult->setText(fit->signalIsZero ? QString::fromUtf8(kZeroSignalMessage)
                                     : QString::fromStdString(FormatGeneral(fit->relativeError)));
  if (settings.autoPhase) {
    const QSignalBlocker quietPhase(page_.InitialPhase);
    page_.InitialPhase->setText(QString::fromStdString(FormatGeneral(fit->phase)));
  }
  image_.RepaintStrips();
}

void RidgeLineTool::NudgePhase(int direction) {
  // For example, a phase of 0.5 nudged up becomes 0.51 before WrapPhase is applied.
  const double phase = WrapPhase(ReadDecimal(page_.InitialPhase->text().toStdString()) + direction * kPhaseNudge);
  page_.InitialPhase->setText(QString::fromStdString(FormatGeneral(phase)));
}

void RidgeLineTool::DeleteLine() {
  editor_.DeleteLine();
  // The model is released together with the line, and any cursor confinement left over from a drag
  // is lifted.
  meter_.Release();
  platform_.ReleaseCursor();
  box_->Invalidate();
  image_.RepaintStrips();
}

// The line is drawn whether or not editing is on. It needs at least two nodes to have a segment.
void RidgeLineTool::PaintLine(QPainter& painter) const {
  const RidgeLine& line = editor_.Line();
  if (line.Count() < 2) return;
  const Scale& tfMap = image_.FittedTfMap();
  const int dragged = editor_.DraggedNode();
  painter.save();
  painter.setPen(QPen(kLineColour, kLineWidth));
  for (int i = 1; i < line.Count(); ++i) {
    // While a node is dragged its two segments are rubber bands instead.
    if (dragged >= 0 && (i == dragged || i - 1 == dragged)) continue;
    const CoordTF from = line.Node(i - 1);
    const CoordTF to = line.Node(i);
    painter.drawLine(Pixel(tfMap.LineTarget(from.position, from.value)),
                     Pixel(tfMap.LineTarget(to.position, to.value)));
  }
  painter.restore();
}

void RidgeLineTool::PaintEditing(QPainter& painter) const {
  const RidgeLine& line = editor_.Line();
  const Scale& tfMap = image_.FittedTfMap();
  const int dragged = editor_.DraggedNode();
  const auto node = [&](int i) { return Pixel(tfMap.LineTarget(line.Node(i).position, line.Node(i).value)); };
  painter.save();
  QPen dot(kLineColour, kDotWidth);
  dot.setCapStyle(Qt::RoundCap);
  painter.setPen(dot);
  // The dragged node has no dot: its place is at the pointer, where the rubber bands meet.
  for (int i = 0; i < line.Count(); ++i) {
    if (i != dragged) painter.drawPoint(node(i));
  }
  painter.restore();
  if (!pointer_ || !HasImage()) return;
  const QPoint p = *pointer_;
  const QPoint leftEdge(0, p.y());
  // With no line yet, the band runs from the left edge on the pointer's row to the pointer.
  if (line.Empty()) {
    PaintRubberBand(painter, leftEdge, p, false);
    return;
  }
  if (dragged >= 0) {
    // The first node has no predecessor, so its band starts at the left edge instead.
    PaintRubberBand(painter, dragged == 0 ? leftEdge : node(dragged - 1), p, false);
    if (dragged + 1 < line.Count()) PaintRubberBand(painter, p, node(dragged + 1), false);
    return;
  }
  const int last = line.Count() - 1;
  if (p.x() > node(last).x()) {
    PaintRubberBand(painter, node(last), p, false);
    return;
  }
  // A pointer strictly between two neighbouring nodes gets a band to each. A pointer on a node's
  // column, or left of the first node, gets none.
  for (int i = 0; i < last; ++i) {
    if (node(i).x() < p.x() && p.x() < node(i + 1).x()) {
      PaintRubberBand(painter, node(i), p, false);
      PaintRubberBand(painter, p, node(i + 1), false);
      return;
    }
  }
}

}  // namespace vorenta
