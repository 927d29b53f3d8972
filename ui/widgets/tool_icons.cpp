/*
 * Draws the Signal tab's tool icons into transparent 31 x 31 pixmaps with a 2 pixel dark
 * antialiased pen. Arrow draws a shaft and a two-stroke head, which the zoom and pan pictures
 * combine around the centre point (15, 15).
 */
#include "ui/widgets/tool_icons.h"

#include <QPainter>
#include <algorithm>
#include <QPixmap>

namespace vorenta {

namespace {

void Arrow(QPainter& painter, QPoint from, QPoint to) {
  painter.drawLine(from, to);
  // The head step is about a quarter of the shaft. From (15,15) to (3,15), the difference (-12,0)
  // has length 12, so it is divided by 3 and gives (-4,0). max(1, ...) prevents division by zero
  // for shafts shorter than 4.
  const QPoint direction = (to - from) / std::max(1, static_cast<int>((to - from).manhattanLength()) / 4);
  // side is direction turned by 90 degrees; for (-4,0) it is (0,-4), placing the head ends at
  // (7,11) and (7,19).
  const QPoint side(-direction.y(), direction.x());
  painter.drawLine(to, to - direction + side);
  painter.drawLine(to, to - direction - side);
}

}  // namespace

QIcon SignalToolIcon(int tool) {
  if (tool < 1 || tool > 5) return {};
  QPixmap pixmap(31, 31);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 40, 40), 2));
  switch (tool) {
    case 1:
      // Box zoom: a rectangle with a diagonal stroke.
      painter.drawRect(6, 8, 19, 15);
      painter.drawLine(18, 16, 27, 26);
      break;
    case 2:
      Arrow(painter, QPoint(15, 15), QPoint(3, 15));
      Arrow(painter, QPoint(15, 15), QPoint(27, 15));
      break;
    case 3:
      Arrow(painter, QPoint(15, 15), QPoint(15, 3));
      Arrow(painter, QPoint(15, 15), QPoint(15, 27));
      break;
    case 4:
      // Show whole: a frame around a zigzag polyline.
      painter.drawRect(4, 4, 23, 23);
      painter.drawPolyline(QPolygon({QPoint(6, 16), QPoint(11, 9), QPoint(16, 20), QPoint(21, 11), QPoint(25, 16)}));
      break;
    default:
      // Pan, the fifth tool: arrows in all four directions.
      Arrow(painter, QPoint(15, 15), QPoint(3, 15));
      Arrow(painter, QPoint(15, 15), QPoint(27, 15));
      Arrow(painter, QPoint(15, 15), QPoint(15, 3));
      Arrow(painter, QPoint(15, 15), QPoint(15, 27));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace vorenta
