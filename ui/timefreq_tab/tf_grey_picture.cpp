/*
 * Turns an ImageFTA raster into an 8-bit indexed QImage with a grey palette, copying each raster
 * row byte for byte into a scan line.
 */
#include "ui/timefreq_tab/tf_grey_picture.h"

#include <QList>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vorenta {

QImage GreyPicture(const ImageFTA& raster) {
  // The picture is at least 1 x 1, so an empty raster gives a single pixel of index 255, which is
  // white.
  QImage picture(std::max(1, raster.Width()), std::max(1, raster.Height()), QImage::Format_Indexed8);
  QList<QRgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
  picture.setColorTable(palette);
  picture.fill(255);
  for (int row = 0; row < raster.Height(); ++row) {
    std::memcpy(picture.scanLine(row), raster[row], static_cast<std::size_t>(raster.Width()));
  }
  return picture;
}

}  // namespace vorenta
