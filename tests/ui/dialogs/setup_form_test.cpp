/*
 * Exercises the import-settings dialog TSetupForm without a user. Each test builds an
 * ImportSettingsRequest, passes it to Apply, works the child widgets it finds by object name, and
 * reads the result back through Column1, Column2 and Answer. The first tests check the layout, the
 * window flags and the defaults shown from a request. The middle ones check that the two column
 * lists exclude each other's choice, and that Answer reports the options whether the dialog was
 * accepted or not. The last two run ImportDataFile on a temporary file with a callback that builds
 * the dialog, so the separator list's effect on the preview, the selectors, OK and the imported
 * channels is seen end to end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/signal_store.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialogs/setup_form.h"

using vorenta::testing::Find;

namespace {

// Decimation is fixed at 3 so that showsTheRequestWithDefaults can see the request's value reach
// the spin box rather than a default.
vorenta::ImportSettingsRequest Request(std::uint16_t columns, std::int16_t proposed, bool enabled) {
  vorenta::ImportSettingsRequest request;
  request.caption = "Структура файла data.txt и доп. параметры";
  request.columnCount = columns;
  request.proposedColumn1 = proposed;
  request.selectorsEnabled = enabled;
  request.decimation = 3;
  return request;
}

// Collects every entry text in list order, so whole lists can be compared and membership tested.
QStringList Items(const QComboBox* selector) {
  QStringList items;
  for (int i = 0; i < selector->count(); ++i) items << selector->itemText(i);
  return items;
}

// Returns -1 when no entry has that text, as QStringList::indexOf does.
int IndexOf(const QComboBox* selector, const QString& text) { return Items(selector).indexOf(text); }

// Builds the entry text the column selectors use for column n: the number followed by a fixed
// suffix.
QString Column(int n) { return QString::number(n) + QString::fromUtf8("-я колонка"); }

// The preview's cells, row by row.
QList<QStringList> PreviewCells(const QTableWidget* table) {
  QList<QStringList> rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
      const QTableWidgetItem* item = table->item(row, column);
      // A cell with no item counts as an empty string, so rows always have columnCount entries.
      cells << (item ? item->text() : QString());
    }
    rows << cells;
  }
  return rows;
}

}  // namespace

class SetupFormTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The dialog fits its contents: no caption is clipped, the check boxes sit
  // above OK and Cancel, and the size is fixed.
  void isSizedToShowEveryCaptionWithTheButtonsLast() {
    vorenta::TSetupForm form;
    form.Apply(Request(12, 1, true));
    form.show();
    // Geometry is only settled once the window is exposed, so the width checks wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const QLabel* label : form.findChildren<QLabel*>()) {
      // Each label must be at least as wide as its own text in its own font. On failure the label
      // text is printed.
      QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
    }
    const QList<QWidget*> controls = {Find<QWidget>(&form, "ComboBox3"), Find<QWidget>(&form, "ComboBox4"),
                                      Find<QWidget>(&form, "CheckBox1"), Find<QWidget>(&form, "CheckBox2"),
                                      Find<QWidget>(&form, "Button1"), Find<QWidget>(&form, "Button2")};
    for (const QWidget* control : controls) {
      // Each control must be at least as wide as its size hint and lie wholly inside the dialog's
      // rectangle.
      QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(control->objectName()));
      QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    // Taking the higher of the two button tops means both check boxes must clear both buttons,
    // whichever button is placed higher.
    const int buttonsTop = std::min(Find<QWidget>(&form, "Button1")->y(), Find<QWidget>(&form, "Button2")->y());
    QVERIFY(Find<QWidget>(&form, "CheckBox2")->geometry().bottom() < buttonsTop);
    QVERIFY(Find<QWidget>(&form, "CheckBox1")->geometry().bottom() < buttonsTop);
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    QCOMPARE(form.minimumSize(), form.maximumSize());
  }

  // A modal dialog offers neither minimising nor maximising.
  void hasNoMinimiseOrMaximiseButton() {
    // The form gets an owner widget. CustomizeWindowHint is required because without it the
    // platform's default title-bar buttons apply, whatever the other hints say.
    QWidget owner;
    vorenta::TSetupForm form(&owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void showsTheRequestWithDefaults() {
    vorenta::TSetupForm form;
    // With three columns and column 2 proposed, the first list holds the first (unused) entry plus
    // columns 1 to 3 and shows column 2. The second list shows nothing and lacks column 2, because
    // a column chosen in one list is removed from the other.
    form.Apply(Request(3, 2, true));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Структура файла data.txt и доп. параметры"));
    auto* first = Find<QComboBox>(&form, "ComboBox3");
    auto* second = Find<QComboBox>(&form, "ComboBox4");
    QCOMPARE(Items(first), QStringList({QString::fromUtf8("не использ."), Column(1), Column(2), Column(3)}));
    QCOMPARE(first->currentText(), Column(2));
    QCOMPARE(second->currentText(), QString());  // no second column proposed
    QVERIFY(!Items(second).contains(Column(2)));
    auto* decimation = Find<QSpinBox>(&form, "SpinEdit1");
    QCOMPARE(decimation->value(), 3);
    QCOMPARE(decimation->minimum(), 1);
    // Decimation is bounded to 1..10000 and does not wrap, so stepping past either end stops
    // there.
    QCOMPARE(decimation->maximum(), 10000);
    QVERIFY(!decimation->wrapping());
    QCOMPARE(Find<QCheckBox>(&form, "CheckBox1")->text(), QString("Remove DC offset"));
    QVERIFY(Find<QCheckBox>(&form, "CheckBox1")->isChecked());
    QCOMPARE(Find<QCheckBox>(&form, "CheckBox2")->text(), QString("Transform into the analitical signal"));
    QVERIFY(!Find<QCheckBox>(&form, "CheckBox2")->isChecked());
  }

  void choosingAColumnTakesItFromTheOtherList() {
    vorenta::TSetupForm form;
    form.Apply(Request(12, 1, true));
    auto* first = Find<QComboBox>(&form, "ComboBox3");
    auto* second = Find<QComboBox>(&form, "ComboBox4");
    // Emitting activated directly runs whatever the form connected to it, as a user's pick would.
    // The signal alone does not change currentIndex, so the currentText check shows the form
    // selected the entry itself.
    first->activated(IndexOf(first, Column(12)));
    QCOMPARE(form.Column1(), 12);
    QCOMPARE(first->currentText(), Column(12));
    // Picking column 2 in the second list removes it from the first. Column 1, freed when the
    // first list moved to 12, is offered again. Column 12 stays out of the second list.
    second->activated(IndexOf(second, Column(2)));
    QCOMPARE(form.Column2(), 2);
    QVERIFY(!Items(first).contains(Column(2)));
    QVERIFY(Items(first).contains(Column(1)));
    QVERIFY(!Items(second).contains(Column(12)));
    // Index 0 is the unused entry. Choosing it sets Column2 to 0, blanks the shown text and gives
    // column 2 back to the first list.
    second->activated(0);  // "не использ."
    QCOMPARE(form.Column2(), 0);
    QCOMPARE(second->currentText(), QString());
    QVERIFY(Items(first).contains(Column(2)));
  }

  void oneColumnFileDisablesTheSelectors() {
    vorenta::TSetupForm form;
    // The request says one column with selectors disabled, and the dialog must disable both lists.
    form.Apply(Request(1, 1, false));
    QVERIFY(!Find<QComboBox>(&form, "ComboBox3")->isEnabled());
    QVERIFY(!Find<QComboBox>(&form, "ComboBox4")->isEnabled());
  }

  // The same test runs twice, once answering OK and once Cancel.
  void answerCarriesTheOptionsEitherWay_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void answerCarriesTheOptionsEitherWay() {
    QFETCH(bool, accepted);
    vorenta::TSetupForm form;
    form.Apply(Request(4, 1, true));
    auto* first = Find<QComboBox>(&form, "ComboBox3");
    first->activated(IndexOf(first, Column(3)));
    Find<QSpinBox>(&form, "SpinEdit1")->setValue(7);
    Find<QCheckBox>(&form, "CheckBox1")->setChecked(false);
    Find<QCheckBox>(&form, "CheckBox2")->setChecked(true);
    // Answer returns the widgets' current state whichever way the dialog ends; only the accepted
    // field follows the argument.
    const vorenta::ImportSettingsAnswer answer = form.Answer(accepted);
    QCOMPARE(answer.accepted, accepted);
    QCOMPARE(answer.column1, 3);
    QCOMPARE(answer.decimation, 7);
    QVERIFY(!answer.removeDcOffset);
    QVERIFY(answer.analyticTransform);
  }

  // The separator list says what the file's commas are: the dialog probes the
  // file again and previews the rows as they will be read, and the import
  // reads them that way.
  void theSeparatorChangesTheReadingAndThePreviewShowsIt() {
    QTemporaryDir folder;
    const QString path = folder.filePath("pairs.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes three lines of comma-separated pairs. Whether the comma separates fields or marks
    // decimals is what the separator list decides.
    file.write("1,2\n3,4\n5,6\n");
    file.close();
    bool checked = false;
    const vorenta::ImportResult result =
        vorenta::ImportDataFile(path.toStdString(), [&checked](const vorenta::ImportSettingsRequest& request) {
          vorenta::TSetupForm form;
          form.Apply(request);
          auto* separator = Find<QComboBox>(&form, "ComboBox5");
          auto* preview = Find<QTableWidget>(&form, "PreviewTable");
          auto* ok = Find<QPushButton>(&form, "Button1");
          // QCOMPARE and QVERIFY return from the function they sit in when they fail. Wrapping
          // them in a void lambda lets the callback still return an answer, and `checked` records
          // whether every check passed.
          [&] {
            QCOMPARE(Items(separator), QStringList({"automatic", "semicolon", "tab", "space", "comma"}));
            QCOMPARE(separator->currentText(), QString("automatic"));
            // Under automatic the comma reads as a decimal point, so each line previews as one
            // cell such as 1.2. With one column the selectors are disabled.
            QCOMPARE(PreviewCells(preview), (QList<QStringList>{{"1.2"}, {"3.4"}, {"5.6"}}));
            QVERIFY(!Find<QComboBox>(&form, "ComboBox3")->isEnabled());

            // Choosing comma splits each line in two. The selectors are enabled and column 2 is
            // offered, OK stays enabled and no refusal is shown.
            separator->activated(IndexOf(separator, "comma"));
            QCOMPARE(PreviewCells(preview), (QList<QStringList>{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
            QVERIFY(Find<QComboBox>(&form, "ComboBox3")->isEnabled());
            QVERIFY(Items(Find<QComboBox>(&form, "ComboBox4")).contains(Column(2)));
            QVERIFY(ok->isEnabled());
            QVERIFY(!Find<QLabel>(&form, "PreviewRefusal")->isVisibleTo(&form));
            // Column 2 is chosen as the second channel so that the import loads both channels.
            Find<QComboBox>(&form, "ComboBox4")->activated(IndexOf(Find<QComboBox>(&form, "ComboBox4"), Column(2)));
            checked = true;
          }();
          return form.Answer(true);
        });
    // If this is false, a check inside the lambda failed or the callback never ran.
    QVERIFY(checked);
    QVERIFY(result.loaded);
    QVERIFY(result.channel2Present);
    // The mean is subtracted because Remove DC offset is checked by default. Channel1 holds 1, 3,
    // 5 with mean 3, so its first value is 1 - 3 = -2.
    QCOMPARE(vorenta::Channel1[0], -2.0);  // 1, 3, 5 without their mean
    QCOMPARE(vorenta::Channel2[2], 2.0);   // 2, 4, 6 without their mean
  }

  void aSeparatorThatDoesNotFitTheFileIsExplainedAndOkDisabled() {
    QTemporaryDir folder;
    const QString path = folder.filePath("triples.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1,2,3\n4,5,6\n");
    file.close();
    vorenta::ImportDataFile(path.toStdString(), [](const vorenta::ImportSettingsRequest& request) {
      vorenta::TSetupForm form;
      form.Apply(request);
      auto* separator = Find<QComboBox>(&form, "ComboBox5");
      [&] {
        QCOMPARE(PreviewCells(Find<QTableWidget>(&form, "PreviewTable")).size(), 2);
        separator->activated(IndexOf(separator, "semicolon"));
        QCOMPARE(Find<QTableWidget>(&form, "PreviewTable")->rowCount(), 0);
        QVERIFY(Find<QLabel>(&form, "PreviewRefusal")->isVisibleTo(&form));
        QCOMPARE(Find<QLabel>(&form, "PreviewRefusal")->text(),
                 QString::fromUtf8("Неверные данные в файле triples.txt,\nСтрока: 1"));
        QVERIFY(!Find<QPushButton>(&form, "Button1")->isEnabled());
        separator->activated(IndexOf(separator, "automatic"));
        QVERIFY(Find<QPushButton>(&form, "Button1")->isEnabled());
      }();
      // Answers as cancelled; this test checks only the dialog, not what the import returns.
      return form.Answer(false);
    });
  }
};

QTEST_MAIN(SetupFormTest)
#include "setup_form_test.moc"
