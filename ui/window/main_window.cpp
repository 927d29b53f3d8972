/*
 * Builds the main window's three tabs and their views, then routes the user's commands through
 * them. Open, Create signal and Save each run inside RunGuarded with the platform's dialogs, and a
 * new signal fans out through ShowNewSignal to the spectrum, signal and time-frequency views. One
 * BusyState gates the commands and the signal tab while a run is active, and a close asked for
 * during a run is retried once it clears. An application-wide event filter handles the first
 * activation, the copy keys and wheel scrolling for widgets of this window. The engine's message
 * sink points here while the window lives and is restored on destruction.
 */
#include "ui/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "core/import_pipeline.h"
#include "core/message_sink.h"
#include "core/random.h"
#include "core/save_formats.h"
#include "core/signal_store.h"
#include "spectrum/fit_table.h"
#include "spectrum/result_model.h"
#include "ui/services/busy_state.h"
#include "ui/dialogs/create_signal_form.h"
#include "ui/services/error_display.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/widgets/proportional_splitter.h"
#include "ui/services/recent_folder.h"
#include "ui/dialogs/setup_form.h"
#include "ui/signal_tab/signal_view.h"
#include "ui/spectrum_tab/spectrum_view.h"
#include "ui/timefreq_tab/tf_exports.h"
#include "ui/timefreq_tab/tf_page.h"
#include "ui/timefreq_tab/tf_view.h"

namespace vorenta {

namespace {

// The platform adds the application name, as after the file path of an
// import: the title bar reads "generated signal — Vorenta".
const char kGeneratedSignalCaption[] = "generated signal";
const char kSaveProposal[] = "selection.txt";
// Entries of the open dialog's filter are separated by ";;", and the first one is preselected.
const char kOpenFilter[] = "Файлы данных (*.txt);;Файлы данных (*.csv);;Все файлы (*.*)";

// The new page is parented to the tab widget, which owns it; the object name is kept as given.
QWidget* AddPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget(tabs);
  page->setObjectName(name);
  tabs->addTab(page, caption);
  return page;
}

}  // namespace

TForm1::TForm1(Platform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform), tabs_(new QTabWidget(this)) {
  setObjectName("Form1");
  setWindowTitle("");
  setGeometry(114, 164, 1036, 699);
  setMinimumSize(600, 400);
  tabs_->setObjectName("PageControl1");
  setCentralWidget(tabs_);
  QWidget* signalPage = AddPage(tabs_, "TabSheet1", "Signal");
  // Only the spectrum page's widgets stay in a member, because ShowNewSignal later reaches its
  // Splitter3; the time-frequency page is only handed to its view.
  spectrumPage_ = BuildSpectrumPage(AddPage(tabs_, "TabSheet2", "Spectrum estimation"));
  const TimeFrequencyPage timeFrequencyPage =
      BuildTimeFrequencyPage(AddPage(tabs_, "TabSheet3", "Time-frequency distribution"));
  // Created before the views, which take it by reference.
  busy_ = new BusyState(this);
  signalView_ = new SignalView(signalPage, platform_);
  // The deferred redraw timer of the time-frequency image, off until used.
  auto* timer1 = new QTimer(this);
  timer1->setObjectName("Timer1");
  timer1->setInterval(1);

  SeedRandomFromClock();
  FillFitTable();

  // The predicate is evaluated on each call, so it reflects whether a non-empty signal is loaded
  // at that moment, not at construction.
  spectrumView_ = new SpectrumView(spectrumPage_, platform_, *busy_,
                                   [this] { return signalView_->SignalLoaded && SignalLength > 0; }, this);
  timeFrequencyView_ = new TimeFrequencyView(timeFrequencyPage, platform_, *busy_, timer1, this);
  // The signal tab's commands change the signal and the selection that a
  // running fit works on.
  connect(busy_, &BusyState::Changed, signalPage, [signalPage](bool busy) { signalPage->setEnabled(!busy); });
  // closeAfterRun_ is set only by closeEvent. The close is queued so that the emission ending the
  // busy state returns before the window goes away.
  connect(busy_, &BusyState::Changed, this, [this](bool busy) {
    if (!busy && closeAfterRun_) QTimer::singleShot(0, this, [this] { close(); });
  });

  connect(signalView_, &SignalView::OpenClicked, this, [this] { OpenCommand(); });
  connect(signalView_, &SignalView::CreateSignalClicked, this, [this] { CreateSignalCommand(); });
  connect(signalView_, &SignalView::SaveClicked, this, [this] { SaveCommand(); });
  connect(signalView_, &SignalView::SelectionChanged, spectrumView_, &SpectrumView::FollowSelection);
  // Index 1 is the spectrum tab, in the order the pages were added; its second tool group is
  // placed whenever that tab is shown.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) spectrumView_->PlaceSecondToolGroup();
  });
  // A filter on the application sees events for every object, so each case below first checks that
  // the target belongs to this window.
  qApp->installEventFilter(this);
  // The old sink is kept so the destructor can put it back. Messages go to the active window, or
  // to this one when no window is active.
  previousSink_ = SetMessageSink([this](const std::string& message) {
    platform_.ShowMessage(QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this,
                          QString::fromStdString(message));
  });

  generator_ = new TForm2(platform_, this);
}

TForm1::~TForm1() {
  // A paused time-frequency run holds the busy state, which is destroyed
  // with the other children before the run's view would let it go.
  timeFrequencyView_->End();
  // qApp is checked against null, since the application object may already be gone when the window
  // is destroyed.
  if (qApp != nullptr) qApp->removeEventFilter(this);
  SetMessageSink(std::move(previousSink_));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (busy_->IsBusy()) {
    // The close is refused for now; both runs are asked to stop, and the busy Changed handler
    // closes the window once the busy state clears.
    closeAfterRun_ = true;
    spectrumView_->RequestStop();
    timeFrequencyView_->End();
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool TForm1::BelongsToThisWindow(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == this;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      // Only this window's own activation counts, and opened_ limits the automatic Open to the
      // first one.
      if (watched == this && !opened_) {
        opened_ = true;
        // Queued, so the activation finishes before the modal dialog opens.
        QTimer::singleShot(0, this, [this] { OpenCommand(); });
      }
      break;
    case QEvent::KeyPress:
      // Only keys that HandleKey uses are consumed; every other key reaches its widget.
      if (BelongsToThisWindow(watched) && HandleKey(static_cast<QKeyEvent&>(*event))) return true;
      break;
    case QEvent::Wheel:
      if (BelongsToThisWindow(watched)) {
        // Every wheel event on this window scrolls the signal, whichever tab is shown, and
        // returning true keeps it from the widget under the pointer.
        signalView_->ScrollByWheel(static_cast<QWheelEvent&>(*event).angleDelta().y());
        return true;
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TForm1::HandleKey(const QKeyEvent& key) {
  const bool copy = key.modifiers().testFlag(Qt::ControlModifier) &&
                    (key.key() == Qt::Key_C || key.key() == Qt::Key_Insert);
  if (!copy) return false;
  // Tabs 1 and 2 are spectrum and time-frequency. On the signal tab the copy key is not taken, so
  // the focused widget gets it.
  const int tab = tabs_->currentIndex();
  if (tab == 1) {
    RunGuarded(platform_, this, [&] { spectrumView_->CopyCommand(); });
    return true;
  }
  if (tab == 2) {
    RunGuarded(platform_, this, [&] { timeFrequencyView_->Exports().CopyImage(); });
    return true;
  }
  return false;
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  spectrumView_->FitToWindow();
}

void TForm1::OpenCommand() {
  // importRunning_ stops a second Open while the dialogs of this one run their own event loops.
  if (importRunning_ || busy_->Refuse(platform_, this)) return;
  importRunning_ = true;
  RunGuarded(platform_, this, [this] {
    const QString path =
        platform_.ChooseOpenFile(this, OpenFileRequest{QString::fromUtf8(kOpenFilter), "dat", LastUsedFolder()});
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.isEmpty()) return;
    RememberFolderOf(path);
    // The import calls back for settings; each request opens the setup dialog, whose answer
    // depends on whether it was accepted.
    const ImportResult result = ImportDataFile(path.toStdString(), [this](const ImportSettingsRequest& request) {
      TSetupForm form(this);
      form.Apply(request);
      const bool accepted = platform_.RunModal(form);
      return form.Answer(accepted);
    });
    // A refused import leaves the caption and the views as they were.
    if (!result.loaded) return;
    setWindowTitle(QString::fromStdString(result.windowCaption));
    ShowNewSignal(result.channel1Present, result.channel2Present, result.samplingFrequency);
  });
  importRunning_ = false;
}

void TForm1::CreateSignalCommand() {
  if (busy_->Refuse(platform_, this)) return;
  RunGuarded(platform_, this, [this] {
    if (!platform_.RunModal(*generator_)) return;
    generator_->Synthesise();
    // The caption no longer names the last imported file, whose data is gone.
    setWindowTitle(QString::fromUtf8(kGeneratedSignalCaption));
    // A generated signal always has channel 1, has channel 2 only when complex, and uses a
    // sampling frequency of 1.0.
    ShowNewSignal(true, generator_->IsComplex(), 1.0);
  });
}

void TForm1::SaveCommand() {
  RunGuarded(platform_, this, [this] {
    SaveInLastFolder(platform_, this, "txt", kSaveProposal,
                     [](const QString& path) { SaveSelection(path.toStdString()); });
  });
}

void TForm1::ShowNewSignal(bool channel1Present, bool channel2Present, double samplingFrequency) {
  const bool both = channel1Present && channel2Present;
  // Presence (channel 1, channel 2) → flags: (yes, no) → true, false; (no, yes) → false, true;
  // (yes, yes) → true, true with share 0.5; (no, no) → true, false.
  spectrumPage_.Splitter3->ShowPanes(channel1Present || !channel2Present, channel2Present);
  spectrumPage_.Splitter3->SetShare(both ? 0.5 : 0.0);
  spectrumView_->ResetForNewSignal();
  signalView_->ShowNewSignal(channel1Present, channel2Present);
  // The time-frequency view only learns whether both channels are present.
  timeFrequencyView_->ShowNewSignal(both, samplingFrequency);
}

}  // namespace vorenta
