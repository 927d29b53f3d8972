#pragma once
// The publication-size picture of a chart: 1500 x 1000 pixels on white with
// grid, axes, tick labels and axis titles, the chart's content drawn again
// at that size. One renderer for every chart of the spectrum and
// time-frequency tabs; the chart passed in is a copy, so the screen is not
// affected.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

#include "core/scale.h"

namespace vorenta {

inline constexpr int kExportWidth = 1500;
inline constexpr int kExportHeight = 1000;
inline constexpr int kExportPlotHeight = 900;

struct ChartTitles {
  QString horizontal;
  QString vertical;
};

// Draws content with a chart mapping the plot's pixel size, on a painter
// whose origin is the plot's top-left corner less 8 rows and clipped to it.
using ChartContent = std::function<void(QPainter& painter, const Scale& scale)>;

// Frame options for a chart whose frame has no grid (the time-frequency image).
struct FrameStyle {
  bool grid = true;
};

// Renders the frame of `chart`'s ranges into `painter` (a 1500 x 1000
// surface, filled white here) and returns the plot rectangle
// (L, 2, L + w, 910), L = t + 50 with t the widest level label, w = 1447 - t.
// `plot` receives the chart sized to w x 900.
QRect RenderChartFrame(QPainter& painter, const Scale& chart, const ChartTitles& titles, Scale& plot,
                       FrameStyle style = {});

// The frame and the content drawn into it, clipped to the plot rectangle.
void PaintChartPicture(QPainter& painter, const Scale& chart, const ChartTitles& titles, const ChartContent& content,
                       FrameStyle style = {});

// The same as a 1500 x 1000 image.
QImage ChartPictureImage(const Scale& chart, const ChartTitles& titles, const ChartContent& content,
                         FrameStyle style = {});

// Writes the picture to `path` in the format its suffix names (any case):
// ".svg" SVG, ".png" PNG, ".jpg" or ".jpeg" JPEG, ".bmp" BMP; any other name
// gets ".png" added and PNG data. The file appears under its name only when
// complete. Throws
// VorentaError with a message naming the file when it cannot be written.
void SaveChartPicture(const QString& path, const Scale& chart, const ChartTitles& titles,
                      const ChartContent& content, FrameStyle style = {});

}  // namespace vorenta
