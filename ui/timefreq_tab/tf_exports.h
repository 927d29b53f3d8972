#pragma once
// The commands of the time-frequency image's menu: the picture to the
// clipboard or to a file, and the result as CSV. They read the run's state,
// the image's view and CurrentAnalysis; they change none of them.

#include <QImage>

class QWidget;

namespace vorenta {

class Platform;
class TfImageView;
class TimeFrequencyRun;

class TfExports {
 public:
  // All three must outlive the exports; `window` parents the dialogs.
  TfExports(const TimeFrequencyRun& run, TfImageView& image, Platform& platform, QWidget* window);

  // The 1500 x 1000 picture of the image ("CopyImage to Clipboard", Ctrl+C):
  // refused while a run writes the matrices.
  QImage Picture() const;
  void CopyImage();
  // "Save image...": the picture in the format its name's suffix gives.
  void SaveImage();
  // "Save matrix...": what the image shows, or the whole result.
  void SaveMatrix(bool whole);

 private:
  const TimeFrequencyRun& run_;
  TfImageView& image_;
  Platform& platform_;
  QWidget* window_;
};

}  // namespace vorenta
