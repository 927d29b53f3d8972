/*
 * Keeps an RGB32 image of what OnPaint drew and copies it to the screen on each paint event, then
 * draws OnOverlay on top. RefreshCache decides from cacheValid_, frozen_ and the current size
 * whether OnPaint must run again. Invalidate, resizes and Refresh clear cacheValid_. Mouse events
 * go to the optional handlers unchanged.
 */
#include "ui/widgets/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorenta {

PaintBox::PaintBox(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  // Tracking delivers move events without a pressed button, which hover readouts need.
  setMouseTracking(true);
  // The cached image covers the whole widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::Invalidate() {
  cacheValid_ = false;
  update();
}

void PaintBox::SetFrozen(bool frozen) {
  frozen_ = frozen;
  if (!frozen_) Invalidate();
}

void PaintBox::Refresh() {
  const bool frozen = frozen_;
  // Frozen is lifted for this one call so RefreshCache really runs the handler, then restored.
  frozen_ = false;
  cacheValid_ = false;
  RefreshCache();
  frozen_ = frozen;
  update();
}

void PaintBox::RefreshCache() {
  // While frozen, any existing cache is kept whatever its size; only a missing cache gets a blank
  // one.
  if (frozen_ && !cache_.isNull()) return;
  if (cacheValid_ && cache_.size() == size()) return;
  // expandedTo avoids a null image for a zero-size widget; a 0 x 0 box gets 1 x 1.
  cache_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  cache_.fill(palette().color(backgroundRole()));
  // A frozen box left blank stays invalid, so the handler runs once it is unfrozen.
  if (frozen_) return;
  if (OnPaint) {
    QPainter painter(&cache_);
    painter.setFont(font());
    OnPaint(painter);
  }
  cacheValid_ = true;
}

QImage PaintBox::Render() {
  RefreshCache();
  // The overlay is drawn on a copy so it never lands in the cache.
  QImage image = cache_.copy();
  if (OnOverlay) {
    QPainter painter(&image);
    OnOverlay(painter);
  }
  return image;
}

void PaintBox::paintEvent(QPaintEvent*) {
  RefreshCache();
  QPainter painter(this);
  painter.drawImage(0, 0, cache_);
  if (OnOverlay) OnOverlay(painter);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
  cacheValid_ = false;
  QWidget::resizeEvent(event);
  if (OnResize) OnResize();
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(*event);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(*event);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(*event);
}

}  // namespace vorenta
