/*
 * Draws a chart as a fixed-size picture and saves it. RenderChartFrame paints the white
 * background, the grid, the axes, the tick marks and labels, and the two axis titles. It also
 * sizes a copy of the chart to the plot area that the widest level label leaves free, and returns
 * that area. PaintChartPicture then clips and shifts the painter to the area and calls the content
 * callback with the sized copy. ChartPictureImage runs this painting on an image, and
 * SaveChartPicture writes either that image or an SVG rendering of the same painting through a
 * save file.
 */
#include "ui/plotting/chart_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "core/chart_axes.h"
#include "core/error.h"
#include "core/number_format.h"
#include "ui/plotting/plot_kit.h"

namespace vorenta {

namespace {

// The raster format a lower-case file suffix names; null for any other.
const char* RasterFormatOf(const QString& suffix) {
  if (suffix == QStringLiteral("png")) return "PNG";
  if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg")) return "JPEG";
  if (suffix == QStringLiteral("bmp")) return "BMP";
  return nullptr;
}

constexpr int kTickLabelPoints = 20;
constexpr int kTitlePixels = 32;
constexpr int kContentRowShift = 8;
// The steps aim at one grid cell per 50 pixels; ChooseTickSteps aims at 20.
constexpr double kStepSpanFactor = 50.0 / 20.0;
const QColor kFrameGrid(200, 200, 200);

// Keeps the painter's current font family and only makes it bold at the tick-label point size.
QFont TickFont(const QPainter& painter) {
  QFont font = painter.font();
  font.setPointSize(kTickLabelPoints);
  font.setBold(true);
  return font;
}

QFont TitleFont() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kTitlePixels);
  return font;
}

}  // namespace

QRect RenderChartFrame(QPainter& painter, const Scale& chart, const ChartTitles& titles, Scale& plot,
                       FrameStyle style) {
  painter.fillRect(0, 0, kExportWidth, kExportHeight, Qt::white);
  painter.setFont(TickFont(painter));
  const QFontMetrics metrics = painter.fontMetrics();
  const int h = kExportPlotHeight;

  // Level steps come from the chart's level span and the 900-row plot height; the label step also
  // fixes the label picture, so every level label gets the same number of decimals.
  const TickSteps ySteps = ChooseTickSteps((chart.YMax() - chart.YMin()) * kStepSpanFactor, h, ValueAxisSteps());
  const std::string picture = LevelLabelPicture(ySteps.label, chart.YMin(), chart.YMax());
  int t = 0;
  // t ends as the pixel width of the widest level label; the label column and the plot's left edge
  // both follow from it.
  for (double v : MultiplesWithin(ySteps.label, chart.YMin(), chart.YMax())) {
    t = std::max(t, metrics.horizontalAdvance(QString::fromStdString(FormatFloat(picture, v))));
  }
  // Example: t = 60 gives left = 110 and w = 1387, so the plot's right edge is 110 + 1387 = 1497
  // for any t, which is where the level grid lines and the bottom axis end.
  const int w = kExportWidth - t - 53;
  const int left = t + 50;
  plot = chart;
  plot.SetWidth(w);
  plot.SetHeight(h);
  // The column steps are chosen only once w is known, since they depend on the plot width.
  const TickSteps xSteps = ChooseTickSteps((chart.XMax() - chart.XMin()) * kStepSpanFactor, w, ValueAxisSteps());
  const auto X = [&](double x) { return left + plot.Column(x); };
  // Picture row = plot row + 10, the same shift the content gets in PaintChartPicture from the
  // rectangle top 2 plus kContentRowShift.
  const auto Y = [&](double y) { return plot.Row(y) + 10; };
  // Levels run up to the one at plot row -8, which Y puts on picture row 2, the rectangle's top,
  // so level grid lines and labels can reach above the chart's own range.
  const double yTop = plot.YAt(-kContentRowShift);
  const double yLow = plot.YMin();
  const double xLow = plot.XMin();
  const double xHigh = plot.XMax();

  if (style.grid) {
    // Grid-step lines at width 2 go first and label-step lines at width 4 go over them, so the
    // labelled lines stand out.
    for (const auto& [width, pick] : {std::pair{2, &TickSteps::grid}, std::pair{4, &TickSteps::label}}) {
      painter.setPen(QPen(kFrameGrid, width));
      for (double v : MultiplesWithin(ySteps.*pick, yLow, yTop)) painter.drawLine(t + 51, Y(v), 1497, Y(v));
      for (double v : MultiplesWithin(xSteps.*pick, xLow, xHigh)) painter.drawLine(X(v), 3, X(v), h + 10);
    }
  }
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(left, 4, left, h + 10);
  painter.drawLine(left, h + 10, 1496, h + 10);
  // Short marks at the grid step, left of the axis; level 0 gets none.
  for (double v : MultiplesWithin(ySteps.grid, yLow, yTop)) {
    if (v != 0) painter.drawLine(t + 44, Y(v), t + 49, Y(v));
  }
  for (double v : MultiplesWithin(xSteps.grid, xLow, xHigh)) painter.drawLine(X(v), h + 11, X(v), h + 16);

  painter.setPen(QPen(Qt::black, 4));
  const int textHeight = metrics.height();
  // Labelled levels get longer, thicker ticks and a right-aligned label in the column of width t +
  // 40 left of the axis, centred on the tick but pushed inside the picture near the ends.
  for (double v : MultiplesWithin(ySteps.label, yLow, yTop)) {
    painter.drawLine(t + 42, Y(v), t + 49, Y(v));
    const QString text = QString::fromStdString(FormatFloat(picture, v));
    const int top = std::clamp(Y(v) - textHeight / 2, 0, 1010 - textHeight);
    painter.drawText(QRect(0, top, t + 40, textHeight), Qt::AlignRight | Qt::AlignTop, text);
  }
  for (double v : MultiplesWithin(xSteps.label, xLow, xHigh)) {
    painter.drawLine(X(v), h + 11, X(v), h + 18);
    // Column labels use up to six decimals with no fixed count, are centred under their tick, and
    // are shifted inwards when they would run past the left or right picture edge.
    const QString text = QString::fromStdString(FormatFloat("0.######", v));
    const int textWidth = metrics.horizontalAdvance(text);
    const int textLeft = std::clamp(X(v) - textWidth / 2, 0, kExportWidth - textWidth);
    painter.drawText(QRect(textLeft, h + 20, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
  }

  painter.setFont(TitleFont());
  const QFontMetrics titleMetrics = painter.fontMetrics();
  const int horizontalWidth = titleMetrics.horizontalAdvance(titles.horizontal);
  painter.drawText(QRect(left + w / 2 - horizontalWidth / 2, h + 52, horizontalWidth, titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, titles.horizontal);
  const int verticalWidth = titleMetrics.horizontalAdvance(titles.vertical);
  painter.save();
  // Rotating by -90 degrees makes the text run upwards from the origin; starting it half the title
  // width below row h / 2 centres it on the plot height, e.g. a width of 200 gives origin row 550
  // and text up to row 350.
  painter.translate(5, verticalWidth / 2 + h / 2);
  painter.rotate(-90);
  painter.drawText(QRect(0, 0, verticalWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop, titles.vertical);
  painter.restore();
  // The rectangle spans rows 2 to 910, from the top of the level grid to the bottom axis line.
  return QRect(QPoint(left, 2), QPoint(left + w, h + 10));
}

void PaintChartPicture(QPainter& painter, const Scale& chart, const ChartTitles& titles, const ChartContent& content,
                       FrameStyle style) {
  // RenderChartFrame fills this with the chart sized to the plot area; the content draws in its
  // coordinates.
  Scale plot;
  const QRect rectangle = RenderChartFrame(painter, chart, titles, plot, style);
  painter.save();
  painter.setClipRect(rectangle);
  // Content row 0 lands on picture row 10, matching the frame's Y mapping, and the clip keeps
  // strokes outside the plot off the axes and labels.
  painter.translate(rectangle.left(), rectangle.top() + kContentRowShift);
  content(painter, plot);
  painter.restore();
}

QImage ChartPictureImage(const Scale& chart, const ChartTitles& titles, const ChartContent& content,
                         FrameStyle style) {
  QImage image(kExportWidth, kExportHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintChartPicture(painter, chart, titles, content, style);
  // Ending the painter before the image is returned finishes every paint operation on it.
  painter.end();
  return image;
}

void SaveChartPicture(const QString& path, const Scale& chart, const ChartTitles& titles,
                      const ChartContent& content, FrameStyle style) {
  // Examples: "Plot.PNG" is written as PNG, "a.svg" as SVG, and "a.txt" becomes "a.txt.png" with
  // PNG data.
  const QString suffix = QFileInfo(path).suffix().toLower();
  const char* format = RasterFormatOf(suffix);
  const bool svg = suffix == QStringLiteral("svg");
  const QString target = (svg || format != nullptr) ? path : path + QStringLiteral(".png");
  if (!svg && format == nullptr) format = "PNG";
  const auto failed = [&] {
    return VorentaError("The picture could not be written to \"" + target.toStdString() + "\"");
  };
  // QSaveFile writes to a temporary file and only commit() puts it under the target name, so any
  // throw below leaves no partial picture.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) throw failed();
  if (svg) {
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kExportWidth, kExportHeight));
    generator.setViewBox(QRect(0, 0, kExportWidth, kExportHeight));
    generator.setTitle(titles.vertical);
    {
      QPainter painter(&generator);
      PaintChartPicture(painter, chart, titles, content, style);
    }
    // A short write counts as a failure.
    if (file.write(buffer.data()) != buffer.size()) throw failed();
  } else if (!ChartPictureImage(chart, titles, content, style).save(&file, format)) {
    throw failed();
  }
  if (!file.commit()) throw failed();
}

}  // namespace vorenta
