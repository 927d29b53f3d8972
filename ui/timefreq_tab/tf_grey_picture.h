#pragma once
// The raster of the time-frequency image as a Qt picture, shared by the
// on-screen image and the exported frame.

#include <QImage>

#include "timefreq/image_fta.h"

namespace vorenta {

// The grey palette of TfBitmap: entry i is (i, i, i).
QImage GreyPicture(const ImageFTA& raster);

}  // namespace vorenta
