/*
 * Checks the rules of the production file dialogs without running them modally. It covers
 * PlatformNameFilter's rewriting of the all-files pattern, ResolveTypedName's choice of whether to
 * append the default suffix, and how OpenFileDialog and ConfigureSaveDialog set up a QFileDialog.
 * initTestCase fills one temporary folder, held in dir_, with the files the name-resolution cases
 * depend on.
 */
#include <QDir>
#include <QFileSystemModel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ui/ui_test_support.h"
#include "ui/services/file_dialogs.h"

// The rules of the production file dialogs, checked on the dialog objects
// without running them.
class FileDialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The names are chosen so that ls exists with no extension and signal exists only as signal.dat.
  // both exists with and without .dat, and data.txt has another extension.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    for (const char* name : {"ls", "signal.dat", "both", "both.dat", "data.txt"}) {
      vorenta::testing::WriteFile(dir_.path(), name, "1\n2\n");
    }
  }

  // A standalone *.* pattern becomes *, which also matches names without a dot. *.* inside a
  // longer pattern such as *.*.bak, and filters without it, are left unchanged.
  void allFilesMatchesEveryFileOnThisPlatform_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("adapted");
    QTest::newRow("open filter") << QString::fromUtf8("Файлы данных (*.txt);;Все файлы (*.*)")
                                 << QString::fromUtf8("Файлы данных (*.txt);;Все файлы (*)");
    QTest::newRow("among patterns") << "Text (*.txt *.*)" << "Text (*.txt *)";
    QTest::newRow("no all-files entry") << "Data (*.dat);;Text (*.txt)" << "Data (*.dat);;Text (*.txt)";
    QTest::newRow("dotted names kept") << "Backups (*.*.bak)" << "Backups (*.*.bak)";
  }
  void allFilesMatchesEveryFileOnThisPlatform() {
    QFETCH(QString, filter);
    QFETCH(QString, adapted);
    QCOMPARE(vorenta::PlatformNameFilter(filter), adapted);
  }

  void defaultSuffixOnlyForNamesThatDoNotExist_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("resolved");
    // The suffix is appended only when the typed name is missing and the suffixed name exists. In
    // every other row, including when neither exists, the name stays as typed.
    QTest::newRow("existing name without extension") << "ls" << "ls";
    QTest::newRow("missing name, existing with suffix") << "signal" << "signal.dat";
    QTest::newRow("both exist: the name as typed") << "both" << "both";
    QTest::newRow("existing with another extension") << "data.txt" << "data.txt";
    QTest::newRow("missing with an extension") << "notes.md" << "notes.md";
    QTest::newRow("missing either way") << "none" << "none";
  }
  void defaultSuffixOnlyForNamesThatDoNotExist() {
    QFETCH(QString, typed);
    QFETCH(QString, resolved);
    QCOMPARE(vorenta::ResolveTypedName(dir_.filePath(typed), "dat"), dir_.filePath(resolved));
  }

  // For each typed name, the dialog must start in the folder, end its filters with the adapted
  // all-files entry and carry no Qt default suffix. On accept, signal must resolve to signal.dat
  // while ls stays ls.
  void openDialogUsesTheRulesAndStartsInTheRequestedFolder() {
    const vorenta::OpenFileRequest request{QString::fromUtf8("Файлы данных (*.txt);;Все файлы (*.*)"), "dat",
                                           dir_.path()};
    for (const auto& [typed, chosen] : {std::pair<QString, QString>{"ls", "ls"}, {"signal", "signal.dat"}}) {
      vorenta::OpenFileDialog dialog(nullptr, request);
      QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
      QCOMPARE(dialog.nameFilters().last(), QString::fromUtf8("Все файлы (*)"));
      QVERIFY(dialog.defaultSuffix().isEmpty());  // the rule above replaces Qt's
      dialog.selectNameFilter(dialog.nameFilters().last());
      // The model check runs only if the dialog has a QFileSystemModel child. It confirms that the
      // selected all-files filter lets the extension-less ls through.
      if (const auto* model = dialog.findChild<QFileSystemModel*>()) {
        QVERIFY(QDir::match(model->nameFilters(), "ls"));
      }
      dialog.selectFile(typed);
      // accept() runs the dialog's acceptance logic without exec, so the result and the selected
      // file can be read at once.
      dialog.accept();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).canonicalFilePath(),
               QFileInfo(dir_.filePath(chosen)).canonicalFilePath());
    }
  }

  void saveDialogProposesATextFileInTheRequestedFolder() {
    QFileDialog dialog;
    // The request carries the suffix, the start folder and the proposed name, and the checks below
    // read each of them back from the dialog.
    vorenta::ConfigureSaveDialog(dialog, vorenta::SaveFileRequest{"txt", dir_.path(), "selection.txt"});
    QCOMPARE(dialog.defaultSuffix(), QString("txt"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
    QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).fileName(), QString("selection.txt"));
  }

 private:
  // Created with the test object and kept until it is destroyed, so every test sees the files
  // written in initTestCase.
  QTemporaryDir dir_;
};

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
