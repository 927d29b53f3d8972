#include "ui/timefreq_tab/tf_page.h"

#include <QSplitter>
#include <QProgressBar>
#include <QScrollBar>
#include <tuple>

#include "ui/widgets/page_builder.h"
#include "ui/widgets/paint_box.h"
#include "ui/widgets/proportional_splitter.h"

namespace vorenta {

namespace {

// Brightness and contrast: created hidden (the scroll bar and the fields
// also disabled), so the defaults 0 and 10 apply.
void BuildHiddenImageControls(QBoxLayout* row, QWidget* panel) {
  AddLabel(row, "Label3_27", "Яркость:", panel)->hide();
  auto* brightness = new QScrollBar(Qt::Horizontal, panel);
  brightness->setObjectName("ScrollBar3");
  brightness->setRange(-255, 255);
  brightness->setValue(0);
  brightness->hide();
  brightness->setEnabled(false);
  row->addWidget(brightness);
  QLineEdit* brightnessField = AddEdit(row, "Edit7", "50", panel);
  brightnessField->hide();
  brightnessField->setEnabled(false);
  AddLabel(row, "Label3_28", "Контрастность:", panel)->hide();
  auto* contrast = new QScrollBar(Qt::Horizontal, panel);
  contrast->setObjectName("ScrollBar4");
  contrast->setRange(0, 100);
  contrast->setValue(10);
  contrast->hide();
  row->addWidget(contrast);
  QLineEdit* contrastField = AddEdit(row, "Edit8", "10", panel);
  contrastField->hide();
  contrastField->setEnabled(false);
}

// The phase-measurement settings of the ridge line, created hidden and
// disabled, so their defaults apply.
void BuildHiddenPhaseControls(QBoxLayout* row, QWidget* panel) {
  QList<QWidget*> controls;
  controls << AddLabel(row, "Label3_22", "Initial phase:", panel) << AddEdit(row, "Edit3_14", "0", panel)
           << AddSpinEdit(row, "UpDown3_8", 0, -1000000, 1000000, panel)
           << AddCheck(row, "CheckBox3_1", "AutoPhase", true, panel) << AddLabel(row, "Label3_23", "Modes=", panel)
           << AddSpinEdit(row, "Edit3_15", 1, 1, 5, panel) << AddLabel(row, "Label3_24", "", panel);
  for (QWidget* control : controls) {
    control->hide();
    control->setEnabled(false);
  }
}

void BuildParameterPanel(QBoxLayout* pageLayout, QWidget* page) {
  QWidget* panel8 = AddPanel(pageLayout, "Panel8", page);
  panel8->setFixedHeight(81);
  QVBoxLayout* rows = TightColumn(panel8);
  rows->setContentsMargins(8, 4, 8, 4);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  QComboBox* methods = AddList(
      row, "ComboBox1",
      {"Fourier", "Wigner-Ville", "Symplex", "Prony Modified ", "AR Burg", "AR Covar", "MUSIC", "WV_MUSIC", "WVS"},
      panel8);
  methods->setToolTip(QString::fromUtf8("Метод оценки спектра в окне"));
  AddLabel(row, "Label3_5", "Moving Window size:", panel8);
  AddEdit(row, "Edit5", "100", panel8);
  AddLabel(row, "Label13", "Step:", panel8)->hide();
  AddSpinEdit(row, "Edit6", 1, 1, 1000, panel8)->hide();
  AddLabel(row, "Label24", "Number of exponents:", panel8)->hide();
  // Each method clamps the order it reads, so a typed order may pass the
  // arrows' 100.
  AddUpDownEdit(row, "Edit9", 2, 1, 100, panel8)->setEnabled(false);
  AddLabel(row, "Label25", "FFT size: ", panel8);
  AddSpinEdit(row, "Edit10", 1, 1, 100, panel8)->hide();
  AddEdit(row, "Edit15", "2000", panel8);
  AddSpinEdit(row, "Edit16", 1, 0, 100, panel8)->hide();
  AddButton(row, "Button8", "Run", panel8);
  QPushButton* stop = AddButton(row, "Button9", "Stop", panel8);
  stop->hide();
  stop->setEnabled(false);
  AddLabel(row, "Label3_14", "Fs=", panel8);
  AddEdit(row, "Edit3_13", "1", panel8);
  row->addStretch(1);

  auto* levels = new QHBoxLayout;
  rows->addLayout(levels);
  AddLabel(levels, "Label3_29", "Amax = ", panel8);
  AddEdit(levels, "Edit11", "1", panel8);
  AddLabel(levels, "Label3_30", "Amin =", panel8);
  AddEdit(levels, "Edit12", "0", panel8);
  BuildHiddenImageControls(levels, panel8);
  BuildHiddenPhaseControls(levels, panel8);
  levels->addStretch(1);
}

QWidget* AddStripPanel(QWidget* parent, const char* panelName) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(panelName);
  panel->setMinimumHeight(10);
  return panel;
}

}  // namespace

TimeFrequencyPage BuildTimeFrequencyPage(QWidget* page) {
  TimeFrequencyPage controls;
  QVBoxLayout* pageLayout = TightColumn(page);

  QHBoxLayout* tools = AddToolBar(pageLayout, "ToolBar3", page);
  AddToolButtons(tools, "ToolButton3_", 6, tools->parentWidget());
  AddButton(tools, "Button12", "1:1", tools->parentWidget());
  tools->addSpacing(20);
  for (const auto& [caption, name, value] : {std::tuple{"F:", "Label3_25", "Label21"}, std::tuple{"T:", "Label3_26", "Label22"}}) {
    QLabel* label = AddLabel(tools, name, caption, tools->parentWidget());
    QLabel* readout = AddLabel(tools, value, "", tools->parentWidget());
    for (QLabel* text : {label, readout}) {
      QFont large = text->font();
      large.setPointSize(12);
      text->setFont(large);
      text->hide();
    }
    readout->setMinimumWidth(120);
  }
  tools->addStretch(1);

  controls.Splitter4 = new ProportionalSplitter("Splitter4", 0.9, page);
  QWidget* panel9 = AddStripPanel(controls.Splitter4, "Panel9");
  // Splitter5 between the frequency scale and the image with the time
  // scale under it.
  auto* splitter5 = new QSplitter(Qt::Horizontal, panel9);
  splitter5->setObjectName("Splitter5");
  splitter5->setHandleWidth(3);
  splitter5->setChildrenCollapsible(false);
  auto* frequencyScale = new PaintBox("PaintBox11", splitter5);
  frequencyScale->setMinimumWidth(5);
  auto* imageColumn = new QWidget(splitter5);
  QVBoxLayout* imageLayout = TightColumn(imageColumn);
  controls.PaintBox5 = new PaintBox("PaintBox5", imageColumn);
  auto* timeScale = new PaintBox("PaintBox10", imageColumn);
  timeScale->setFixedHeight(19);
  imageLayout->addWidget(controls.PaintBox5, 1);
  imageLayout->addWidget(timeScale);
  splitter5->addWidget(frequencyScale);
  splitter5->addWidget(imageColumn);
  splitter5->setStretchFactor(1, 1);
  splitter5->setSizes({60, 1000});
  TightColumn(panel9)->addWidget(splitter5);

  controls.Splitter7 = new ProportionalSplitter("Splitter7", 0.5, controls.Splitter4);
  QWidget* panel3_12 = AddStripPanel(controls.Splitter7, "Panel3_12");
  QVBoxLayout* upperStrip = TightColumn(panel3_12);
  auto* progress = new QProgressBar(panel3_12);
  progress->setObjectName("ProgressBar1");
  progress->setRange(0, 1000);
  progress->hide();
  upperStrip->addWidget(progress);
  QLabel* progressText = AddLabel(upperStrip, "Label28", "", panel3_12);
  // Its text changes at every progress report; a width that followed the
  // text would lay out the whole tab each time.
  progressText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  progressText->hide();
  controls.PaintBox3_8 = new PaintBox("PaintBox3_8", panel3_12);
  upperStrip->addWidget(controls.PaintBox3_8, 1);
  QWidget* panel3_20 = AddStripPanel(controls.Splitter7, "Panel3_20");
  controls.PaintBox3_13 = new PaintBox("PaintBox3_13", panel3_20);
  TightColumn(panel3_20)->addWidget(controls.PaintBox3_13);
  controls.Splitter7->addWidget(panel3_12);
  controls.Splitter7->addWidget(panel3_20);
  controls.Splitter4->addWidget(panel9);
  controls.Splitter4->addWidget(controls.Splitter7);
  pageLayout->addWidget(controls.Splitter4, 1);

  BuildParameterPanel(pageLayout, page);
  return controls;
}

}  // namespace vorenta
