/*
 * Carries out the image menu's commands. Each one first refuses with kBusyRefusal while the run is
 * Running, then renders or saves from the image's current frame source. Saving goes through
 * SaveInLastFolder with a default name and suffix.
 */
#include "ui/timefreq_tab/tf_exports.h"

#include "core/error.h"
#include "timefreq/current_analysis.h"
#include "timefreq/matrix_csv.h"
#include "ui/services/busy_state.h"
#include "ui/services/platform.h"
#include "ui/services/recent_folder.h"
#include "ui/timefreq_tab/tf_image_frame.h"
#include "ui/timefreq_tab/tf_image_view.h"
#include "ui/timefreq_tab/tf_run.h"

namespace vorenta {

namespace {

// The matrices are being written while a run is active.
void RefuseWhileRunning(TfRunState state) {
  if (state == TfRunState::Running) throw VorentaError(kBusyRefusal.toStdString());
}

}  // namespace

TfExports::TfExports(const TimeFrequencyRun& run, TfImageView& image, Platform& platform, QWidget* window)
    : run_(run), image_(image), platform_(platform), window_(window) {}

QImage TfExports::Picture() const {
  RefuseWhileRunning(run_.State());
  return RenderImageFrame(image_.FrameSource());
}

// The busy refusal comes through Picture, so nothing reaches the clipboard during a run.
void TfExports::CopyImage() { platform_.SetClipboardImage(Picture()); }

void TfExports::SaveImage() {
  RefuseWhileRunning(run_.State());
  SaveInLastFolder(platform_, window_, QStringLiteral("png"), QStringLiteral("timefreq.png"),
                   [this](const QString& path) { SaveImageFrame(path, image_.FrameSource()); });
}

void TfExports::SaveMatrix(bool whole) {
  RefuseWhileRunning(run_.State());
  const FTA& analysis = *CurrentAnalysis;
  // A result with no columns counts as nothing to save, and the error is raised before any file
  // dialog opens.
  if (analysis.Columns <= 0) throw VorentaError(kNoResultToSaveMessage);
  SaveInLastFolder(platform_, window_, QStringLiteral("csv"), QStringLiteral("timefreq_matrix.csv"),
                   [this, &analysis, whole](const QString& path) {
                     // The frame source is read inside the callback, so the visible part is the
                     // one the image shows when the file is written.
                     const ImageFrameSource view = image_.FrameSource();
                     // The column layout comes from the run's method. When `whole` is false,
                     // VisibleResult cuts the result down through the view's cell and
                     // time-frequency maps.
                     SaveResultCsv(path.toStdString(), analysis, LayoutOfMethod(run_.Method()),
                                   whole ? WholeResult(analysis) : VisibleResult(analysis, view.cellMap, view.tfMap),
                                   image_.SamplingRate());
                   });
}

}  // namespace vorenta
