/*
 * Builds the exported time-frequency picture. FrameAxes takes the frequency axis from tfMap but
 * the column range from cellMap. ImageContent returns a painter callback that renders the raster
 * again at the plot's own size, using the method's renderer and the grey mapping. Both entry
 * points validate the grey mapping first, so a bad mapping throws before any drawing starts.
 */
#include "ui/timefreq_tab/tf_image_frame.h"

#include "timefreq/matrix_csv.h"
#include "ui/timefreq_tab/tf_grey_picture.h"

namespace vorenta {

namespace {

const ChartTitles kImageTitles{QStringLiteral("Samples"), QStringLiteral("Frequency")};

Scale FrameAxes(const ImageFrameSource& source) {
  Scale axes = source.tfMap;
  axes.SetXRange(source.cellMap.XMin(), source.cellMap.XMax());
  return axes;
}

ChartContent ImageContent(const ImageFrameSource& source) {
  // Captures `source` by reference, so the callback is only usable while the caller's
  // ImageFrameSource lives.
  return [&source](QPainter& painter, const Scale& plot) {
    // Local copies are needed because the source's maps are const references, and sizing them to
    // the plot must not touch the view's own maps.
    Scale cellMap = source.cellMap;
    Scale tfMap = source.tfMap;
    for (Scale* map : {&cellMap, &tfMap}) {
      map->SetWidth(plot.Width());
      map->SetHeight(plot.Height());
    }
    ImageFTA raster;
    if (LayoutOfMethod(source.method) == ResultLayout::kComponents) {
      RenderPoints(source.analysis, cellMap, tfMap, source.grey, raster);
    } else {
      RenderDense(source.analysis, cellMap, source.grey, raster);
    }
    painter.drawImage(0, 0, GreyPicture(raster));
  };
}

}  // namespace

QImage RenderImageFrame(const ImageFrameSource& source) {
  source.grey.Validate();
  return ChartPictureImage(FrameAxes(source), kImageTitles, ImageContent(source), FrameStyle{false});
}

void SaveImageFrame(const QString& path, const ImageFrameSource& source) {
  source.grey.Validate();
  SaveChartPicture(path, FrameAxes(source), kImageTitles, ImageContent(source), FrameStyle{false});
}

}  // namespace vorenta
