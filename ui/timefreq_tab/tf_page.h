#pragma once
// The controls of the "Time-frequency distribution" tab with their start-up
// defaults: the tool bar (ToolButton3_1 .. ToolButton3_6, Button12 "1:1",
// the read-outs "F:" Label21 and "T:" Label22, hidden); the image panel
// Panel9 (frequency scale PaintBox11, Splitter5, PaintBox5 with the time
// scale PaintBox10 under it); Splitter4; the strip panel Panel3_12 (ProgressBar1,
// progress text Label28, PaintBox3_8); Splitter7; the strip panel Panel3_20
// (PaintBox3_13); the parameter panel Panel8 (method list ComboBox1, Edit5
// "Moving Window size:", Edit9, Edit10, Edit15, Edit16, Edit6 "Step:",
// Button8 "Run", Button9 "Stop", "Fs=" Edit3_13; below them the clip levels
// "Amax = " Edit11 and "Amin =" Edit12 and the hidden controls: brightness
// ScrollBar3/Edit7, contrast ScrollBar4/Edit8, and the phase settings
// "Initial phase:" Edit3_14 with UpDown3_8, CheckBox3_1 "AutoPhase",
// "Modes=" Edit3_15 and the result label Label3_24).

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace vorenta {

class PaintBox;
class ProportionalSplitter;
class UpDownEdit;

struct TimeFrequencyPage {
  QWidget* Tab = nullptr;              // the tab's page, TabSheet3
  PaintBox* Image = nullptr;           // PaintBox5
  PaintBox* TimeScale = nullptr;       // PaintBox10
  PaintBox* FrequencyScale = nullptr;  // PaintBox11
  PaintBox* RealStrip = nullptr;       // PaintBox3_8
  PaintBox* ImaginaryStrip = nullptr;  // PaintBox3_13
  // Panel9 against the strips (share 0.9) and Panel3_12 against Panel3_20
  // (share 0.5).
  ProportionalSplitter* ImageSplitter = nullptr;  // Splitter4
  ProportionalSplitter* StripSplitter = nullptr;  // Splitter7
  std::array<QToolButton*, 5> ViewTools{};        // ToolButton3_1 .. ToolButton3_5
  QToolButton* DeleteLine = nullptr;              // ToolButton3_6
  QPushButton* OneToOne = nullptr;                // Button12 "1:1"
  QLabel* FrequencyCaption = nullptr;             // Label3_25 "F:"
  QLabel* FrequencyReadout = nullptr;             // Label21
  QLabel* TimeCaption = nullptr;                  // Label3_26 "T:"
  QLabel* TimeReadout = nullptr;                  // Label22
  QProgressBar* Progress = nullptr;               // ProgressBar1
  QLabel* ProgressText = nullptr;                 // Label28

  QWidget* ParameterPanel = nullptr;    // Panel8
  QComboBox* MethodList = nullptr;      // ComboBox1
  QLineEdit* WindowSize = nullptr;      // Edit5
  QSpinBox* Step = nullptr;             // Edit6
  QLabel* UpperLabel = nullptr;         // Label24
  UpDownEdit* UpperParameter = nullptr; // Edit9: exponents, AR order or eigenvector dimension
  QLabel* LowerLabel = nullptr;         // Label25
  UpDownEdit* Iterations = nullptr;     // Edit10
  QLineEdit* FftSize = nullptr;         // Edit15
  UpDownEdit* SignalSpace = nullptr;    // Edit16
  QPushButton* Run = nullptr;           // Button8 "Run" / "Pause" / "Continue"
  QPushButton* Stop = nullptr;          // Button9
  QLineEdit* SamplingRate = nullptr;    // Edit3_13 "Fs="
  QLineEdit* Amax = nullptr;            // Edit11
  QLineEdit* Amin = nullptr;            // Edit12
  QScrollBar* Brightness = nullptr;     // ScrollBar3
  QLineEdit* BrightnessField = nullptr; // Edit7
  QScrollBar* Contrast = nullptr;       // ScrollBar4
  QLineEdit* ContrastField = nullptr;   // Edit8
  QLineEdit* InitialPhase = nullptr;    // Edit3_14
  QSpinBox* PhaseSpinner = nullptr;     // UpDown3_8
  QCheckBox* AutoPhase = nullptr;       // CheckBox3_1
  QSpinBox* Modes = nullptr;            // Edit3_15
  QLabel* PhaseResult = nullptr;        // Label3_24
};

// Builds the controls on `page`.
TimeFrequencyPage BuildTimeFrequencyPage(QWidget* page);

}  // namespace vorenta
