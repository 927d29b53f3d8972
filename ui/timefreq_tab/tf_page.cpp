/*
 * Builds the time-frequency tab's widgets and returns them in a TimeFrequencyPage. At the top is a
 * tool bar with six tool buttons, the 1:1 button and the hidden F:/T: read-outs. Below it, a
 * proportional splitter holds the image area (frequency scale beside the image, time scale under
 * it) above a second splitter with the progress bar, its text and the two signal strips. A
 * fixed-height parameter panel sits at the bottom. Controls the tab never shows are still created
 * hidden, so the code that reads them gets their defaults. Nothing is connected here; other
 * classes hook their handlers onto the returned members.
 */
#include "ui/timefreq_tab/tf_page.h"

#include <QSplitter>
#include <QProgressBar>
#include <QScrollBar>
#include <algorithm>
#include <tuple>

#include "ui/widgets/page_builder.h"
#include "ui/widgets/paint_box.h"
#include "ui/widgets/proportional_splitter.h"
#include "ui/widgets/up_down_edit.h"

namespace vorenta {

namespace {

// Brightness and contrast: created hidden (the scroll bar and the fields
// also disabled), so the defaults 0 and 10 apply.
void BuildHiddenImageControls(QBoxLayout* row, QWidget* panel, TimeFrequencyPage& controls) {
  AddLabel(row, "Label3_27", "Яркость:", panel)->hide();
  auto* brightness = controls.Brightness = new QScrollBar(Qt::Horizontal, panel);
  brightness->setObjectName("ScrollBar3");
  // The range is -255 .. 255 with 0 in the middle; the view shows position 0 as 50 percent.
  brightness->setRange(-255, 255);
  brightness->setValue(0);
  brightness->hide();
  brightness->setEnabled(false);
  row->addWidget(brightness);
  // 50 is the percentage the view gives the bar's start position 0.
  QLineEdit* brightnessField = controls.BrightnessField = AddEdit(row, "Edit7", "50", panel);
  brightnessField->hide();
  brightnessField->setEnabled(false);
  AddLabel(row, "Label3_28", "Контрастность:", panel)->hide();
  auto* contrast = controls.Contrast = new QScrollBar(Qt::Horizontal, panel);
  contrast->setObjectName("ScrollBar4");
  contrast->setRange(0, 100);
  // The field below shows this same number, 10.
  contrast->setValue(10);
  contrast->hide();
  row->addWidget(contrast);
  QLineEdit* contrastField = controls.ContrastField = AddEdit(row, "Edit8", "10", panel);
  contrastField->hide();
  contrastField->setEnabled(false);
}

// The phase-measurement settings of the ridge line, created hidden and
// disabled, so their defaults apply.
void BuildHiddenPhaseControls(QBoxLayout* row, QWidget* panel, TimeFrequencyPage& controls) {
  QWidget* caption = AddLabel(row, "Label3_22", "Initial phase:", panel);
  controls.InitialPhase = AddEdit(row, "Edit3_14", "0", panel);
  controls.PhaseSpinner = AddSpinEdit(row, "UpDown3_8", 0, -1000000, 1000000, panel);
  controls.AutoPhase = AddCheck(row, "CheckBox3_1", "AutoPhase", true, panel);
  QWidget* modesCaption = AddLabel(row, "Label3_23", "Modes=", panel);
  controls.Modes = AddSpinEdit(row, "Edit3_15", 1, 1, 5, panel);
  controls.PhaseResult = AddLabel(row, "Label3_24", "", panel);
  const QList<QWidget*> hidden{caption,        controls.InitialPhase, controls.PhaseSpinner, controls.AutoPhase,
                               modesCaption,   controls.Modes,        controls.PhaseResult};
  // All seven controls are hidden and disabled together, so they keep the values set when they
  // were created.
  for (QWidget* control : hidden) {
    control->hide();
    control->setEnabled(false);
  }
}

void BuildParameterPanel(QBoxLayout* pageLayout, QWidget* page, TimeFrequencyPage& controls) {
  QWidget* panel8 = controls.ParameterPanel = AddPanel(pageLayout, "Panel8", page);
  // Leaves room for the two rows below: the method row and the clip-level row.
  panel8->setFixedHeight(81);
  QVBoxLayout* rows = TightColumn(panel8);
  rows->setContentsMargins(8, 4, 8, 4);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  QComboBox* methods = controls.MethodList = AddList(
      row, "ComboBox1",
      {"Fourier", "Wigner-Ville", "Symplex", "Prony Modified ", "AR Burg", "AR Covar", "MUSIC", "WV_MUSIC", "WVS"},
      panel8);
  methods->setToolTip(QString::fromUtf8("Метод оценки спектра в окне"));
  AddLabel(row, "Label3_5", "Moving Window size:", panel8);
  controls.WindowSize = AddEdit(row, "Edit5", "100", panel8);
  AddLabel(row, "Label13", "Step:", panel8)->hide();
  // Range 1 .. 1000 with default 1; it is created hidden together with its label.
  controls.Step = AddSpinEdit(row, "Edit6", 1, 1, 1000, panel8);
  controls.Step->hide();
  controls.UpperLabel = AddLabel(row, "Label24", "Number of exponents:", panel8);
  controls.UpperLabel->hide();
  // Only the arrows stop at their range: each method clamps the order it
  // reads, and iterations and signal space are the user's to choose.
  controls.UpperParameter = AddUpDownEdit(row, "Edit9", 2, 1, 100, panel8);
  controls.UpperParameter->setEnabled(false);
  controls.LowerLabel = AddLabel(row, "Label25", "FFT size: ", panel8);
  controls.Iterations = AddUpDownEdit(row, "Edit10", 1, 1, 100, panel8);
  controls.Iterations->hide();
  controls.FftSize = AddEdit(row, "Edit15", "2000", panel8);
  controls.SignalSpace = AddUpDownEdit(row, "Edit16", 1, 0, 100, panel8);
  controls.SignalSpace->hide();
  controls.Run = AddButton(row, "Button8", "Run", panel8);
  controls.Stop = AddButton(row, "Button9", "Stop", panel8);
  controls.Stop->hide();
  controls.Stop->setEnabled(false);
  AddLabel(row, "Label3_14", "Fs=", panel8);
  // Defaults to 1, so frequencies read in normalised units until a rate is typed.
  controls.SamplingRate = AddEdit(row, "Edit3_13", "1", panel8);
  row->addStretch(1);

  auto* levels = new QHBoxLayout;
  rows->addLayout(levels);
  AddLabel(levels, "Label3_29", "Amax = ", panel8);
  controls.Amax = AddEdit(levels, "Edit11", "1", panel8);
  AddLabel(levels, "Label3_30", "Amin =", panel8);
  controls.Amin = AddEdit(levels, "Edit12", "0", panel8);
  // The hidden controls go into the clip-level row after Amin and before its stretch.
  BuildHiddenImageControls(levels, panel8, controls);
  BuildHiddenPhaseControls(levels, panel8, controls);
  levels->addStretch(1);
}

// Keeps each strip panel at least 10 pixels high.
QWidget* AddStripPanel(QWidget* parent, const char* panelName) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(panelName);
  panel->setMinimumHeight(10);
  return panel;
}

}  // namespace

TimeFrequencyPage BuildTimeFrequencyPage(QWidget* page) {
  TimeFrequencyPage controls;
  controls.Tab = page;
  QVBoxLayout* pageLayout = TightColumn(page);

  QHBoxLayout* tools = AddToolBar(pageLayout, "ToolBar3", page);
  // Creates six tool buttons: the first five become the view tools and the sixth the delete-line
  // button.
  const QList<QToolButton*> buttons = AddToolButtons(tools, "ToolButton3_", 6, tools->parentWidget());
  std::copy(buttons.begin(), buttons.begin() + 5, controls.ViewTools.begin());
  controls.DeleteLine = buttons[5];
  controls.OneToOne = AddButton(tools, "Button12", "1:1", tools->parentWidget());
  tools->addSpacing(20);
  // Builds the F: and T: caption and read-out pairs, storing each label through the pointer to its
  // TimeFrequencyPage member.
  for (auto [caption, name, value, captionLabel, readoutLabel] :
       {std::tuple{"F:", "Label3_25", "Label21", &controls.FrequencyCaption, &controls.FrequencyReadout},
        std::tuple{"T:", "Label3_26", "Label22", &controls.TimeCaption, &controls.TimeReadout}}) {
    QLabel* label = *captionLabel = AddLabel(tools, name, caption, tools->parentWidget());
    QLabel* readout = *readoutLabel = AddLabel(tools, value, "", tools->parentWidget());
    for (QLabel* text : {label, readout}) {
      QFont large = text->font();
      large.setPointSize(12);
      text->setFont(large);
      // Hidden until a hover shows them; entering the parameter panel hides them again.
      text->hide();
    }
    // The read-out keeps at least 120 pixels, whatever its text.
    readout->setMinimumWidth(120);
  }
  tools->addStretch(1);

  controls.ImageSplitter = new ProportionalSplitter("Splitter4", 0.9, page);
  QWidget* panel9 = AddStripPanel(controls.ImageSplitter, "Panel9");
  // Splitter5 between the frequency scale and the image with the time
  // scale under it.
  auto* splitter5 = new QSplitter(Qt::Horizontal, panel9);
  splitter5->setObjectName("Splitter5");
  splitter5->setHandleWidth(3);
  // Neither side can be collapsed to nothing. Dragging the 3-pixel handle changes the frequency
  // scale's width, which is the offset the view measures between the strips and the image.
  splitter5->setChildrenCollapsible(false);
  auto* frequencyScale = controls.FrequencyScale = new PaintBox("PaintBox11", splitter5);
  // The frequency scale keeps at least 5 pixels of width.
  frequencyScale->setMinimumWidth(5);
  auto* imageColumn = new QWidget(splitter5);
  QVBoxLayout* imageLayout = TightColumn(imageColumn);
  controls.Image = new PaintBox("PaintBox5", imageColumn);
  auto* timeScale = controls.TimeScale = new PaintBox("PaintBox10", imageColumn);
  // Fixed at 19 pixels; the image above takes the rest of the height through its stretch factor 1.
  timeScale->setFixedHeight(19);
  imageLayout->addWidget(controls.Image, 1);
  imageLayout->addWidget(timeScale);
  splitter5->addWidget(frequencyScale);
  splitter5->addWidget(imageColumn);
  // Growth goes to the image pane; the frequency scale starts at 60 pixels.
  splitter5->setStretchFactor(1, 1);
  splitter5->setSizes({60, 1000});
  TightColumn(panel9)->addWidget(splitter5);

  controls.StripSplitter = new ProportionalSplitter("Splitter7", 0.5, controls.ImageSplitter);
  QWidget* panel3_12 = AddStripPanel(controls.StripSplitter, "Panel3_12");
  QVBoxLayout* upperStrip = TightColumn(panel3_12);
  auto* progress = controls.Progress = new QProgressBar(panel3_12);
  progress->setObjectName("ProgressBar1");
  // Counts in thousandths, matching the render's progress reports.
  progress->setRange(0, 1000);
  // The render shows the bar when its first band finishes and hides it again at the end.
  progress->hide();
  upperStrip->addWidget(progress);
  QLabel* progressText = controls.ProgressText = AddLabel(upperStrip, "Label28", "", panel3_12);
  // Its text changes at every progress report; a width that followed the
  // text would lay out the whole tab each time.
  progressText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Hidden until some other part of the tab writes progress text into it.
  progressText->hide();
  controls.RealStrip = new PaintBox("PaintBox3_8", panel3_12);
  upperStrip->addWidget(controls.RealStrip, 1);
  QWidget* panel3_20 = AddStripPanel(controls.StripSplitter, "Panel3_20");
  controls.ImaginaryStrip = new PaintBox("PaintBox3_13", panel3_20);
  TightColumn(panel3_20)->addWidget(controls.ImaginaryStrip);
  // addWidget fixes the order in each splitter: the upper strip over the lower one, and the image
  // area over the strips.
  controls.StripSplitter->addWidget(panel3_12);
  controls.StripSplitter->addWidget(panel3_20);
  controls.ImageSplitter->addWidget(panel9);
  controls.ImageSplitter->addWidget(controls.StripSplitter);
  pageLayout->addWidget(controls.ImageSplitter, 1);

  // Added last, so the parameter panel sits under the splitters.
  BuildParameterPanel(pageLayout, page, controls);
  return controls;
}

}  // namespace vorenta
