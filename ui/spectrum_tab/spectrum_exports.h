#pragma once
// The copy and save commands of the "Spectrum estimation" tab: Ctrl+C /
// Ctrl+Insert, "Copy Image to Clipboard" of each chart, "Save image...",
// "Save spectrum..." and "Save table...". They read the tab's state and the
// result model; they change neither.

#include <QImage>

#include "ui/spectrum_tab/spectrum_page.h"
#include "ui/spectrum_tab/spectrum_tab_state.h"

namespace vorenta {

class BusyState;
class Platform;

class SpectrumExports {
 public:
  // All four must outlive the exports; `window` parents the dialogs.
  SpectrumExports(const SpectrumPage& page, const SpectrumTabState& state, Platform& platform, BusyState& busy,
                  QWidget* window);

  // Ctrl+C / Ctrl+Insert: the component table as text in "Table", the
  // spectrum picture in "Graph"; refused while a run is under way.
  void CopyCommand();
  void CopyComponentTable();
  // The 1500 x 1000 pictures of the spectrum chart and of the upper plot
  // `plot` (0 real, 1 imaginary part).
  QImage SpectrumPicture() const;
  QImage SignalPicture(int plot) const;
  // "Save image...", "Save spectrum...", "Save table...".
  void SaveSpectrumImage();
  void SaveSignalImage(int plot);
  void SaveSpectrumCsv();
  void SaveTableCsv();

 private:
  const SpectrumPage& page_;
  const SpectrumTabState& state_;
  Platform& platform_;
  BusyState& busy_;
  QWidget* window_;
};

}  // namespace vorenta
