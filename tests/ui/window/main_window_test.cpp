/*
 * Tests the main window TForm1 against a FakePlatform that records messages, file-dialog requests,
 * modal runs and clipboard contents. That platform answers dialogs from queued paths and from a
 * modalAnswer callback. Each test builds its own window, but the signal data (SignalLength,
 * Channel1, crop bounds) lives in a global store, so init resets it before every test. Tests drive
 * commands directly or through clicks, keys, wheel and mouse events. They then compare the global
 * signal state, the window title, chart ranges and control texts. initTestCase moves QSettings
 * into Qt's test locations and empties them, so remembered folders start blank.
 */
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QSpinBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <vector>

#include "core/signal_store.h"
#include "spectrum/result_model.h"
#include "timefreq/current_analysis.h"
#include "tests/ui/fake_platform.h"
#include "tests/ui/spectrum_tab/spectrum_view_probe.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialogs/create_signal_form.h"
#include "ui/window/main_window.h"
#include "ui/services/qt_platform.h"
#include "ui/widgets/paint_box.h"
#include "ui/widgets/proportional_splitter.h"
#include "ui/dialogs/setup_form.h"
#include "ui/signal_tab/signal_view.h"
#include "ui/timefreq_tab/tf_exports.h"
#include "ui/timefreq_tab/tf_view.h"

using vorenta::testing::FakePlatform;
using vorenta::testing::Find;

namespace {

// Accepts the generator dialog with its current table.
bool AcceptGenerator(QDialog& dialog) {
  // A reference dynamic_cast throws std::bad_cast when the modal dialog is not a TForm2, so a test
  // expecting the generator fails loudly if another dialog appears.
  auto& form = dynamic_cast<vorenta::TForm2&>(dialog);
  form.OkClick();
  // The answer is true only when OkClick really accepted the dialog, so a rejected table counts as
  // a cancelled run.
  return form.result() == QDialog::Accepted;
}

// Shows `window` at width x height holding a signal from the generator.
void ShowWithGeneratedSignal(vorenta::TForm1& window, FakePlatform& platform, int width, int height) {
  window.resize(width, height);
  window.show();
  // modalAnswer must be set before the command, because CreateSignalCommand runs the generator
  // dialog through the platform and asks for the answer synchronously.
  platform.modalAnswer = AcceptGenerator;
  window.CreateSignalCommand();
  // Lets pending events from show and resize be handled, so callers measure a laid-out window.
  QCoreApplication::processEvents();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Settings go to a throw-away test location, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Clearing with test mode on touches only the test settings, so folders remembered by earlier
    // runs cannot change dialogsStartInTheFolderUsedLast.
    QSettings("Vorenta", "Vorenta").clear();
  }

  void init() {
    // The store is global and outlives each window, so without this reset one test's signal would
    // show up in the next.
    vorenta::ResetSignalStore();
    QVERIFY(dir_.isValid());
  }

  void hasTheThreeWorkingTabsAndTheNamedControls() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    auto* tabs = Find<QTabWidget>(&window, "PageControl1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("Signal"));
    QCOMPARE(tabs->tabText(1), QString("Spectrum estimation"));
    QCOMPARE(tabs->tabText(2), QString("Time-frequency distribution"));
    QCOMPARE(tabs->currentIndex(), 0);
    // No signal is loaded yet, so the caption is empty.
    QVERIFY(window.windowTitle().isEmpty());
    QCOMPARE(window.minimumSize(), QSize(600, 400));
    for (const char* name : {"PaintBox1", "PaintBox3", "PaintBox9", "PaintBox2", "PaintBox4", "PaintBox6",
                             "PaintBox5", "PaintBox3_8", "PaintBox3_13"}) {
      Find<vorenta::PaintBox>(&window, name);
    }
    for (const char* name : {"Panel1", "Panel2", "Panel5", "Panel14", "Panel3", "Panel6", "Panel7", "Panel8",
                             "Panel9", "Panel10", "Panel11", "Panel3_12", "Panel3_20"}) {
      Find<QWidget>(&window, name);
    }
    for (const char* name : {"Splitter1", "Splitter2", "Splitter3", "Splitter4", "Splitter7"}) {
      Find<QSplitter>(&window, name);
    }
    QCOMPARE(Find<QPushButton>(&window, "Button1")->text(), QString("Open"));
    QCOMPARE(Find<QPushButton>(&window, "Button2")->text(), QString("Create signal"));
    QCOMPARE(Find<QPushButton>(&window, "Button3")->text(), QString("Crop"));
    QCOMPARE(Find<QPushButton>(&window, "Button5")->text(), QString("Save"));
    QCOMPARE(Find<QPushButton>(&window, "Button6")->text(), QString("Select"));
    QCOMPARE(Find<QPushButton>(&window, "Button7")->text(), QString("Select all"));
    QCOMPARE(Find<QLineEdit>(&window, "Edit3")->text(), QString("0"));
    QCOMPARE(Find<QLineEdit>(&window, "Edit4")->text(), QString("0"));
    QVERIFY(!Find<QScrollBar>(&window, "ScrollBar1")->isEnabled());
    QVERIFY(Find<QToolButton>(&window, "ToolButton2")->isChecked());
    QCOMPARE(Find<QComboBox>(&window, "ComboBox2")->currentText(), QString("Periodogram"));
    QCOMPARE(Find<QComboBox>(&window, "ComboBox1")->currentText(), QString("Fourier"));
    QCOMPARE(Find<QLineEdit>(&window, "Edit3_13")->text(), QString("1"));
    QCOMPARE(Find<QWidget>(&window, "Panel1")->height(), 81);
    QCOMPARE(Find<QWidget>(&window, "Panel14")->height(), 19);
    // These starting ranges are the same defaults a new signal restores later in
    // aNewSignalClearsThePreviousResultsOnEveryTab.
    QCOMPARE(vorenta::testing::SpectrumState(window).spectrumChart.XMin(), -0.5);
    QCOMPARE(vorenta::testing::SpectrumState(window).spectrumChart.YMin(), -100.0);
  }

  void everyToolButtonNamesItsAction() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    // The pattern matches every name starting with ToolButton, including suffixed ones such as
    // ToolButton2__2, so all 21 buttons must carry a tooltip.
    const QList<QToolButton*> buttons = window.findChildren<QToolButton*>(QRegularExpression("^ToolButton"));
    QCOMPARE(buttons.size(), 5 + 10 + 6);
    for (const QToolButton* button : buttons) QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
    const QStringList signalTools = {"Zoom to rectangle", "Zoom in time", "Zoom in value", "Show all", "Pan"};
    // Only ToolButton1 to ToolButton5 are checked against the list by order; the others are
    // checked just for a non-empty tooltip.
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(Find<QToolButton>(&window, qPrintable(QString("ToolButton%1").arg(i + 1)))->toolTip(), signalTools[i]);
    }
    QCOMPARE(Find<QToolButton>(&window, "ToolButton2__2")->toolTip(), QString("Zoom in frequency"));
    QCOMPARE(Find<QToolButton>(&window, "ToolButton3_6")->toolTip(), QString("Delete the ridge line"));
  }

  void createSignalCaptionSaysTheSignalIsGenerated() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    platform.openAnswers << vorenta::testing::WriteFile(dir_.path(), "first.txt", "1\n2\n3\n");
    // The settings dialog is accepted unchanged, so the file loads with its proposed columns.
    platform.modalAnswer = [](QDialog&) { return true; };
    window.OpenCommand();
    // After a file is opened, the caption is its full path.
    QCOMPARE(window.windowTitle(), dir_.filePath("first.txt"));
    platform.modalAnswer = AcceptGenerator;
    window.CreateSignalCommand();
    QCOMPARE(window.windowTitle(), QString("generated signal"));
    platform.modalAnswer = [](QDialog&) { return false; };
    // A rejected generator dialog must leave both the signal and the caption alone.
    window.CreateSignalCommand();  // cancelled: the generated signal stays
    QCOMPARE(window.windowTitle(), QString("generated signal"));
  }

  void messagesUseTheWarningIcon() {
    const std::unique_ptr<QMessageBox> box = vorenta::MakeMessageBox(nullptr, QString::fromUtf8("Нельзя открыть файл"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), QString("Vorenta"));
    QCOMPARE(box->text(), QString::fromUtf8("Нельзя открыть файл"));
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void capsLockFollowsEachPressOnceWhateverWidgetsItPassesThrough() {
    // The real QtPlatform is used here, because caps-lock tracking comes from the application's
    // own key handling and not from the fake.
    vorenta::QtPlatform platform;
    QWidget parent;
    auto* child = new QWidget(&parent);  // ignores keys: they go on to the parent
    parent.show();
    QVERIFY(!platform.IsCapsLockOn());
    // The key goes to the child first and then on to the parent, and the state must still toggle
    // just once per press.
    QTest::keyClick(child, Qt::Key_CapsLock);
    QVERIFY(platform.IsCapsLockOn());
    QTest::keyClick(child, Qt::Key_CapsLock);
    QVERIFY(!platform.IsCapsLockOn());
  }

  void firstFocusOpensTheFileDialogOnce() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // QTRY_COMPARE polls, because the open request comes from the first activation and not from a
    // direct call.
    QTRY_COMPARE(platform.openRequests, 1);
    QCOMPARE(platform.lastOpenRequest.defaultSuffix, QString("dat"));
    QVERIFY(platform.lastOpenRequest.filter.startsWith(QString::fromUtf8("Файлы данных (*.txt)")));
    // The fake had no path queued, so the open is cancelled and no signal exists.
    QCOMPARE(vorenta::SignalLength, 0u);
    window.activateWindow();
    // The short wait gives a second, wrongly queued request time to arrive before the count is
    // checked again.
    QTest::qWait(20);
    QCOMPARE(platform.openRequests, 1);
  }

  void importShowsTheSettingsDialogAndLoadsTheChosenColumn() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    // This file has a header row, ';' as separator and decimal commas, so it loads only when the
    // dialog picks the right column. The three data rows give 1.5, 2.5 and 3.
    const QString path = vorenta::testing::WriteFile(dir_.path(), "rows.txt", "t;x\n0;1,5\n1;2,5\n2;3\n");
    platform.openAnswers << path;
    QString caption;
    QStringList firstChannelItems;
    QString proposed;
    // The callback captures by reference and runs synchronously inside OpenCommand, so the
    // captured strings are filled before the checks below.
    platform.modalAnswer = [&](QDialog& dialog) {
      caption = dialog.windowTitle();
      auto* first = Find<QComboBox>(&dialog, "ComboBox3");
      for (int i = 0; i < first->count(); ++i) firstChannelItems << first->itemText(i);
      proposed = first->currentText();
      // Emitting activated directly copies a user's pick; setCurrentIndex alone would not emit
      // activated, and the dialog's handler would never run.
      first->activated(2);  // "2-я колонка"
      Find<QCheckBox>(&dialog, "CheckBox1")->setChecked(false);
      return true;
    };
    window.OpenCommand();
    QCOMPARE(caption, QString::fromUtf8("Структура файла rows.txt и доп. параметры"));
    QCOMPARE(proposed, QString::fromUtf8("1-я колонка"));
    QCOMPARE(firstChannelItems,
             QStringList({QString::fromUtf8("не использ."), QString::fromUtf8("1-я колонка"),
                          QString::fromUtf8("2-я колонка")}));
    // The header line is not counted, which leaves three samples.
    QCOMPARE(vorenta::SignalLength, 3u);
    QCOMPARE(vorenta::Channel1[0], 1.5);
    QCOMPARE(vorenta::Channel1[1], 2.5);
    QCOMPARE(vorenta::Channel1[2], 3.0);
    QCOMPARE(window.windowTitle(), path);
    // The end field reads 2, the index of the last of the three samples.
    QCOMPARE(Find<QLineEdit>(&window, "Edit4")->text(), QString("2"));
  }

  void oneChannelImportHidesTheSecondChartForGood() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.resize(900, 600);
    window.show();
    platform.openAnswers << vorenta::testing::WriteFile(dir_.path(), "one.txt", "1\n2\n3\n4\n");
    bool selectorsEnabled = true;
    platform.modalAnswer = [&](QDialog& dialog) {
      // A one-column file leaves nothing to choose, so the channel selector is expected to be
      // disabled.
      selectorsEnabled = Find<QComboBox>(&dialog, "ComboBox3")->isEnabled();
      return true;
    };
    window.OpenCommand();
    QVERIFY(!selectorsEnabled);
    QCOMPARE(vorenta::SignalLength, 4u);
    auto* splitter = Find<vorenta::ProportionalSplitter>(&window, "Splitter2");
    // A share of 0 gives the second chart no room at all.
    QCOMPARE(splitter->Share(), 0.0);
    QVERIFY(Find<QWidget>(&window, "Panel5")->isHidden());
    // The later resize must not bring back Panel5 or Panel7; a one-channel signal keeps them
    // hidden.
    window.resize(1000, 700);
    QCoreApplication::processEvents();
    QVERIFY(Find<QWidget>(&window, "Panel5")->isHidden());
    QVERIFY(Find<QWidget>(&window, "Panel7")->isHidden());
  }

  void cancelInTheSettingsDialogKeepsTheSignalCaptionAndViews_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("one column") << QByteArray("1\n2\n3\n");
    QTest::newRow("two columns") << QByteArray("1 10\n3 20\n5 30\n");
  }

  // A generated and cropped signal may exist nowhere else: Cancel must not
  // replace it, whatever the file.
  void cancelInTheSettingsDialogKeepsTheSignalCaptionAndViews() {
    QFETCH(QByteArray, content);
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    ShowWithGeneratedSignal(window, platform, 900, 600);
    // Selecting samples 100 to 199 and pressing Crop sets CropStart and CropEnd. Those bounds are
    // what the cancelled import must not disturb.
    vorenta::Select(100, 199);
    Find<QPushButton>(&window, "Button3")->click();  // Crop
    // The values are copied out, so a later change to Channel1 cannot also change the reference
    // values.
    const std::vector<double> channel1(vorenta::Channel1.Values().begin(), vorenta::Channel1.Values().end());
    const QString caption = window.windowTitle();
    const vorenta::Chart& chart = window.Signal().SignalChart1;
    const double xMin = chart.XMin(), xMax = chart.XMax(), yMin = chart.YMin(), yMax = chart.YMax();
    const double realXMax = vorenta::testing::SpectrumState(window).realChart.XMax();
    const QString end = Find<QLineEdit>(&window, "Edit4")->text();

    platform.openAnswers << vorenta::testing::WriteFile(dir_.path(), "cancelled.txt", content);
    int dialogs = 0;
    // Counting runs shows the settings dialog was reached exactly once before Cancel.
    platform.modalAnswer = [&](QDialog&) {
      ++dialogs;
      return false;
    };
    window.OpenCommand();
    QCOMPARE(dialogs, 1);
    // Cancel is silent: no error message is shown.
    QVERIFY(platform.messages.isEmpty());
    // 1000 is the generator's length; the crop only recorded bounds, and those bounds stay the
    // same too.
    QCOMPARE(vorenta::SignalLength, 1000u);
    QCOMPARE(std::vector<double>(vorenta::Channel1.Values().begin(), vorenta::Channel1.Values().end()), channel1);
    QCOMPARE(vorenta::CropStart, 100);
    QCOMPARE(vorenta::CropEnd, 199);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(chart.XMin(), xMin);
    QCOMPARE(chart.XMax(), xMax);
    QCOMPARE(chart.YMin(), yMin);
    QCOMPARE(chart.YMax(), yMax);
    QCOMPARE(vorenta::testing::SpectrumState(window).realChart.XMax(), realXMax);
    QCOMPARE(Find<QLineEdit>(&window, "Edit4")->text(), end);
    // The second chart stays visible even for the one-column file, because the cancelled file
    // never replaced the signal.
    QVERIFY(!Find<QWidget>(&window, "Panel5")->isHidden());
  }

  void refusedFileLeavesTheSignalAndTheViews() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    const QString good = vorenta::testing::WriteFile(dir_.path(), "good.txt", "1 2\n3 4\n5 6\n");
    // The third row of bad.txt has one value where the rows above have two, so the import is
    // refused.
    const QString bad = vorenta::testing::WriteFile(dir_.path(), "bad.txt", "1 2\n3 4\n5\n");
    platform.openAnswers << good << bad;
    platform.modalAnswer = [](QDialog&) { return true; };
    window.OpenCommand();
    const double xMax = window.Signal().SignalChart1.XMax();
    const double first = vorenta::Channel1[0];
    window.OpenCommand();
    QCOMPARE(platform.messages.size(), 1);
    // The message names the file and then the offending line after this prefix.
    QVERIFY(platform.messages.front().startsWith(QString::fromUtf8("Неверные данные в файле bad.txt,\nСтрока: ")));
    // Every field still comes from good.txt, so a refused import changes nothing.
    QCOMPARE(vorenta::SignalLength, 3u);
    QCOMPARE(vorenta::Channel1[0], first);
    QCOMPARE(window.windowTitle(), good);
    QCOMPARE(window.Signal().SignalChart1.XMax(), xMax);
  }

  void cancelledFileDialogChangesNothing() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    // Nothing is queued in openAnswers, so the fake reports a cancelled file dialog.
    window.OpenCommand();
    QCOMPARE(platform.openRequests, 1);
    // No modal run means the settings dialog is never shown for a cancelled file choice.
    QCOMPARE(platform.modalRuns, 0);
    QCOMPARE(vorenta::SignalLength, 0u);
  }

  // Open and Save start in the folder of the file chosen last, also in a
  // later session (a new window reads the same settings).
  void dialogsStartInTheFolderUsedLast() {
    // Two separate folders, so the check can tell the open folder apart from the save folder.
    QTemporaryDir first;
    QTemporaryDir second;
    {
      FakePlatform platform;
      vorenta::TForm1 window(platform);
      platform.openAnswers << vorenta::testing::WriteFile(first.path(), "a.txt", "1\n2\n3\n");
      platform.modalAnswer = [](QDialog&) { return true; };
      window.OpenCommand();
      platform.saveAnswers << QDir(second.path()).filePath("saved.txt");
      window.SaveCommand();
      // The save dialog starts where the last file was opened.
      QCOMPARE(platform.lastSaveRequest.startFolder, first.path());
    }
    // This second window is built after the first one is destroyed, so it can only learn the
    // folder from the stored settings.
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.OpenCommand();
    // The most recent choice was the save into second, and the next Open starts there.
    QCOMPARE(platform.lastOpenRequest.startFolder, second.path());
  }

  void splitterShareSurvivesAResize() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    ShowWithGeneratedSignal(window, platform, 900, 700);
    auto* splitter = Find<vorenta::ProportionalSplitter>(&window, "Splitter2");
    // handle(1) sits between panes 0 and 1; a QSplitter's handle 0 is never shown.
    QSplitterHandle* handle = splitter->handle(1);
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    const int target = total / 3;
    const QPoint grab(handle->width() / 2, 1);
    // The drag is vertical, so the y offset moves the boundary. For example, with a total of 600
    // and a first pane of 400, target is 200 and shift is -200.
    const int shift = target - splitter->sizes()[0];
    vorenta::testing::SendMouse(handle, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    vorenta::testing::SendMouse(handle, QEvent::MouseMove, grab + QPoint(0, shift), Qt::NoButton, Qt::LeftButton);
    vorenta::testing::SendMouse(handle, QEvent::MouseButtonRelease, grab + QPoint(0, shift), Qt::LeftButton,
                                Qt::NoButton);
    // The 0.02 tolerance absorbs pixel rounding of the dragged boundary.
    QVERIFY(std::abs(splitter->Share() - 1.0 / 3) < 0.02);
    window.resize(900, 500);
    QCoreApplication::processEvents();
    const QList<int> sizes = splitter->sizes();
    // After the window height drops from 700 to 500, the first pane must still hold about one
    // third of the space.
    QVERIFY2(std::abs(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]) - 1.0 / 3) < 0.02,
             qPrintable(QString("%1 / %2").arg(sizes[0]).arg(sizes[1])));
  }

  void wheelOnAnyTabScrollsTheSignal() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    ShowWithGeneratedSignal(window, platform, 900, 600);
    auto* plot = Find<vorenta::PaintBox>(&window, "PaintBox1");
    // Zooming to about 100 pixels of samples makes the signal longer than the view, which enables
    // the scroll bar.
    vorenta::testing::Drag(plot, QPoint(50, 20), QPoint(150, 20));  // zoom to ~100 pixels of samples
    auto* scrollBar = Find<QScrollBar>(&window, "ScrollBar1");
    QVERIFY(scrollBar->isEnabled());
    const int before = scrollBar->value();
    window.tabs()->setCurrentIndex(1);
    QWidget* target = Find<QWidget>(&window, "Panel3");
    // An angle delta of 120 is one standard wheel notch. It is sent to Panel3 on the spectrum tab,
    // yet it must scroll the signal.
    QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    // One notch moves the value by 120, clamped at the scroll bar's maximum.
    QCOMPARE(scrollBar->value(), std::min(before + 120, scrollBar->maximum()));
    // The chart's left edge follows the scroll bar value directly.
    QCOMPARE(window.Signal().SignalChart1.XMin(), static_cast<double>(scrollBar->value()));
  }

  void controlCOnTheSignalTabDoesNothing() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.show();
    QTest::keyClick(Find<QWidget>(&window, "PaintBox1"), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C on the signal tab must fill neither the text nor the image clipboard.
    QVERIFY(platform.clipboardText.isEmpty());
    QVERIFY(platform.clipboardImage.isNull());
  }

  void controlCOnTheTableViewCopiesTheComponentTable() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.show();
    platform.modalAnswer = AcceptGenerator;
    window.CreateSignalCommand();  // TimeStep 1
    // Two components and a zero constant term, as a run leaves them.
    vorenta::SpectrumResult& result = vorenta::testing::SpectrumState(window).result;
    // The result is built by hand instead of through a run, so the copy can be checked against
    // known components.
    result = vorenta::SpectrumResult{};
    result.Components = {{2, 0.25, 0.5, 0}, {1, 0.1, 0, 0}};
    auto* grid = Find<QTableWidget>(&window, "StringGrid1");
    // The grid is sized by hand so that row 3, column 0 exists to hold the exclusion marker.
    grid->setRowCount(4);
    grid->setColumnCount(1);
    grid->setItem(3, 0, new QTableWidgetItem("_2"));  // the second component is excluded
    auto* table = Find<QRadioButton>(&window, "RadioButton4");
    // No run took place, so the table radio button must be enabled by hand before it can be
    // chosen.
    table->setEnabled(true);
    table->setChecked(true);
    window.tabs()->setCurrentIndex(1);
    QTest::keyClick(Find<QWidget>(&window, "Panel3"), Qt::Key_C, Qt::ControlModifier);
    // One tab-separated, CRLF-ended line is expected for the zero constant term and one for the
    // first component. The excluded second component does not appear.
    QCOMPARE(platform.clipboardText, QString("0\t1e+10\t0\r\n2\t4\t0.5\r\n"));
  }

  void aNewSignalClearsThePreviousResultsOnEveryTab() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    // The first activation's "Open" is answered (cancelled) before the runs.
    QVERIFY(vorenta::testing::ShowOnTab(window, 1));
    platform.modalAnswer = AcceptGenerator;
    window.CreateSignalCommand();
    // A Prony fit with its table and model, and a time-frequency image.
    Find<QComboBox>(&window, "ComboBox2")->setCurrentIndex(3);
    Find<QSpinBox>(&window, "Edit1")->setValue(2);
    Find<QPushButton>(&window, "Button4")->click();
    window.tabs()->setCurrentIndex(2);
    Find<QLineEdit>(&window, "Edit5")->setText("8");
    Find<QPushButton>(&window, "Button8")->click();
    // The joined messages are printed on failure, so an unexpected error shows its text.
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.join("; ")));
    auto* grid = Find<QTableWidget>(&window, "StringGrid1");
    // These checks prove the runs left results, so the clearing checked below is real.
    QVERIFY(grid->item(0, 1) != nullptr && !grid->item(0, 1)->text().isEmpty());
    QVERIFY(vorenta::CurrentAnalysis->Columns > 0);
    QVERIFY(!window.TimeFrequency().Image().TfBitmap().isNull());

    platform.openAnswers << vorenta::testing::WriteFile(dir_.path(), "next.txt", "1 2\n3 4\n5 6\n7 8\n");
    platform.modalAnswer = [](QDialog&) { return true; };
    window.OpenCommand();
    QCOMPARE(vorenta::SignalLength, 4u);
    const vorenta::SpectrumTabState& spectrum = vorenta::testing::SpectrumState(window);
    QVERIFY(spectrum.content == vorenta::SpectrumContent::None);
    QCOMPARE(spectrum.spectrumChart.XMin(), -0.5);
    QCOMPARE(spectrum.spectrumChart.XMax(), 0.5);
    QCOMPARE(spectrum.spectrumChart.YMin(), -100.0);
    QCOMPARE(spectrum.spectrumChart.YMax(), 0.0);
    // The sample buffer must be zeroed, not just resized.
    for (const vorenta::ComplexSample& sample : vorenta::SampleBuffer) {
      QVERIFY(sample.re == 0 && sample.im == 0);
    }
    // Column 0 is left alone; every other grid cell must be missing or empty.
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int column = 1; column < grid->columnCount(); ++column) {
        QVERIFY(grid->item(row, column) == nullptr || grid->item(row, column)->text().isEmpty());
      }
    }
    QVERIFY(Find<QLabel>(&window, "Label5")->text().isEmpty());
    window.tabs()->setCurrentIndex(1);
    // The spectrum chart is rendered again after the reset, and no pixel may be pure black.
    const QImage chart = Find<vorenta::PaintBox>(&window, "PaintBox6")->Render();
    for (int y = 0; y < chart.height(); ++y) {
      for (int x = 0; x < chart.width(); ++x) QVERIFY(chart.pixelColor(x, y) != QColor(0, 0, 0));
    }
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 0);
    QVERIFY(window.TimeFrequency().Image().TfBitmap().isNull());
  }

  void timeFrequencyImageIsSavedInTheFormatItsNameSays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // An upper-case BMP extension is still recognised. An unknown extension such as .tif gets .png
    // appended, and PNG is written.
    QTest::newRow("jpg") << "image.jpg" << "image.jpg" << QByteArray("jpeg");
    QTest::newRow("bmp") << "image.BMP" << "image.BMP" << QByteArray("bmp");
    QTest::newRow("unknown") << "image.tif" << "image.tif.png" << QByteArray("png");
  }

  void timeFrequencyImageIsSavedInTheFormatItsNameSays() {
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    QVERIFY(vorenta::testing::ShowOnTab(window, 2));
    platform.modalAnswer = AcceptGenerator;
    window.CreateSignalCommand();
    Find<QLineEdit>(&window, "Edit5")->setText("8");
    Find<QPushButton>(&window, "Button8")->click();
    platform.saveAnswers << QDir(dir_.path()).filePath(name);
    window.TimeFrequency().Exports().SaveImage();
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.join("; ")));
    QImageReader reader(QDir(dir_.path()).filePath(written));
    QCOMPARE(reader.format(), format);
    // The image file is 1500 x 1000 no matter the window size, which ShowOnTab set to 1200 x 800.
    QCOMPARE(reader.size(), QSize(1500, 1000));
  }

  void saveWritesTheSelectionToTheChosenFile() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    platform.openAnswers << vorenta::testing::WriteFile(dir_.path(), "pair.txt", "1 0\n2.5 -1\n0.001 3\n");
    // The dialog is set up to load the file's second column as a second channel, so each saved
    // line holds both values.
    platform.modalAnswer = [](QDialog& dialog) {
      Find<QComboBox>(&dialog, "ComboBox4")->activated(1);  // "2-я колонка"
      Find<QCheckBox>(&dialog, "CheckBox1")->setChecked(false);
      return true;
    };
    window.OpenCommand();
    const QString target = dir_.filePath("saved.csv");
    platform.saveAnswers << target;
    // No selection was made, so all three rows are written.
    window.SaveCommand();
    QCOMPARE(platform.lastSaveRequest.defaultSuffix, QString("txt"));
    QCOMPARE(platform.lastSaveRequest.proposedName, QString("selection.txt"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each value is written in %e style with six decimals, tab-separated, with CRLF line ends;
    // 0.001 becomes 1.000000e-03.
    QCOMPARE(file.readAll(), QByteArray("1.000000e+00\t0.000000e+00\r\n2.500000e+00\t-1.000000e+00\r\n"
                                        "1.000000e-03\t3.000000e+00\r\n"));
  }

  void saveFailureIsShownAndTheProgramGoesOn() {
    FakePlatform platform;
    vorenta::TForm1 window(platform);
    platform.modalAnswer = AcceptGenerator;
    window.CreateSignalCommand();
    // The folder does not exist, so opening the target fails and the error text carries the full
    // path.
    const QString target = dir_.filePath("missing-folder/x.csv");
    platform.saveAnswers << target;
    window.SaveCommand();
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages.front(), QString("FileOpenClick: file \"%1\" can't be open").arg(target));
  }

 private:
  // One temporary folder serves the whole test object and is removed when that object is
  // destroyed. Tests therefore use distinct file names.
  QTemporaryDir dir_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
