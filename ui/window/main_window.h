#pragma once
// TForm1, the main window: the tab control with the "Signal", "Spectrum
// estimation" and "Time-frequency distribution" pages (each tab owns its
// charts), the window-level keyboard table, the mouse wheel that scrolls the
// signal, the "Open", "Create signal" and "Save" commands, and the open-file
// dialog shown when the window first gets the focus.

#include <QMainWindow>

#include "core/chart_axes.h"
#include "core/message_sink.h"
#include "ui/plotting/chart.h"
#include "ui/spectrum_tab/spectrum_page.h"

class QTabWidget;

namespace vorenta {

class BusyState;
class Platform;
class SignalView;
class SpectrumView;
class TForm2;
class TimeFrequencyView;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and everything it owns, in start-up order (numbers
  // are read and written with "." by core/number_format, whatever the
  // locale): the random generator is seeded from the clock and FitTable
  // filled, the tabs are built with their charts and tick steps; the engine's messages go to
  // message boxes of `platform` while the window lives; then the generator
  // dialog.
  // `platform` must outlive the window.
  explicit TForm1(Platform& platform, QWidget* parent = nullptr);
  ~TForm1() override;

  // "Open": the open-file dialog, then the import with the settings dialog;
  // a refused or cancelled import leaves the signal and the views as they
  // were. Never runs twice at once.
  void OpenCommand();
  // "Create signal": the generator dialog; on OK the signal is synthesised,
  // the views reset and the caption reads "generated signal".
  void CreateSignalCommand();
  // "Save": the save dialog (proposing "selection.txt"), then the selection
  // written to the chosen file. Open and Save start in the folder used last,
  // also in an earlier session (ui/recent_folder.h).
  void SaveCommand();

  QTabWidget* tabs() const { return tabs_; }
  SignalView& Signal() const { return *signalView_; }
  SpectrumView& Spectrum() const { return *spectrumView_; }
  TimeFrequencyView& TimeFrequency() const { return *timeFrequencyView_; }
  // Set while a fit lets events run; Open, Create signal, Crop, Select and
  // the runs consult it.
  BusyState& Busy() const { return *busy_; }
  TForm2& Generator() const { return *generator_; }


 protected:
  // Closing while a fit or a time-frequency run is active ends it first (it
  // lives on this window's controls) and closes when it has returned.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Views and proportions after a new signal; `samplingFrequency` goes to
  // the "Fs=" field.
  void ShowNewSignal(bool channel1Present, bool channel2Present, double samplingFrequency);
  // The window-level key table; true when the key was used.
  bool HandleKey(const QKeyEvent& key);
  bool BelongsToThisWindow(QObject* watched) const;

  Platform& platform_;
  QTabWidget* tabs_;
  SpectrumPage spectrumPage_;
  BusyState* busy_ = nullptr;
  SignalView* signalView_ = nullptr;
  SpectrumView* spectrumView_ = nullptr;
  TimeFrequencyView* timeFrequencyView_ = nullptr;
  TForm2* generator_ = nullptr;
  bool opened_ = false;
  bool importRunning_ = false;
  bool closeAfterRun_ = false;
  MessageSink previousSink_;
};

}  // namespace vorenta
