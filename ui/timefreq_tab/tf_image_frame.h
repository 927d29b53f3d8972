#pragma once
// The time-frequency image as a publication-size picture: the frame of the
// shared chart export ("Samples", "Frequency", no grid) around the image
// rendered again at the plot's size, with the renderer of the run's method
// and the current grey mapping.

#include <QImage>
#include <QString>

#include "core/scale.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/fta.h"
#include "timefreq/image_fta.h"
#include "ui/plotting/chart_export.h"

namespace vorenta {

struct ImageFrameSource {
  const FTA& analysis;
  TfMethod method;     // the run's method: its renderer
  const Scale& cellMap;
  const Scale& tfMap;  // the frame's axes: its columns and frequencies
  GreyMapping grey;
};

// The 1500 x 1000 picture. Throws VorentaError for equal clip levels.
QImage RenderImageFrame(const ImageFrameSource& source);
// The same written to `path` (PNG, or SVG for a ".svg" name), whole or not
// at all; throws VorentaError when it cannot be written.
void SaveImageFrame(const QString& path, const ImageFrameSource& source);

}  // namespace vorenta
