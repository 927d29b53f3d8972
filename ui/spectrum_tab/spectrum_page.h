#pragma once
// The controls of the "Spectrum estimation" tab with their start-up
// defaults: the tool bar of two groups of five buttons (ToolButton2_1 ..
// ToolButton2_5, spacer Panel11, ToolButton2__1 .. ToolButton2__5); the
// signal and model plots Panel6 (PaintBox2) and Panel7 (PaintBox4) split by
// Splitter3 on the left; Splitter1; the spectrum panel Panel10 (PaintBox12,
// Splitter6, PaintBox6, PaintBox7 and the component table StringGrid1) on
// the right; the parameter panel Panel3 (method list ComboBox2, Edit1/Label12,
// Edit14/Label30, Edit2/Label7, Button4 "Run", the read-outs, RadioButton3
// "Graph" and RadioButton4 "Table", the cursor read-outs Label8/Label6 and
// Label11/Label9).

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QToolButton;

namespace vorenta {

class PaintBox;
class ProportionalSplitter;

struct SpectrumPage {
  PaintBox* PaintBox2 = nullptr;  // real part, model and forecast
  PaintBox* PaintBox4 = nullptr;  // imaginary part
  PaintBox* PaintBox6 = nullptr;  // spectrum chart
  PaintBox* PaintBox7 = nullptr;  // frequency strip under the spectrum chart
  PaintBox* PaintBox12 = nullptr; // level strip left of the spectrum chart
  QWidget* FrequencyStripRow = nullptr;  // PaintBox7 with its bevel
  QSplitter* Splitter6 = nullptr;
  ProportionalSplitter* Splitter3 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel11 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  std::array<QToolButton*, 5> SignalTools{};    // ToolButton2_1 .. ToolButton2_5
  std::array<QToolButton*, 5> SpectrumTools{};  // ToolButton2__1 .. ToolButton2__5

  QComboBox* MethodList = nullptr;          // ComboBox2
  QLabel* MainParameterLabel = nullptr;     // Label12
  QSpinBox* MainParameter = nullptr;        // Edit1 with UpDown1
  QLabel* SubspaceLabel = nullptr;          // Label30
  QSpinBox* SubspaceParameter = nullptr;    // Edit14 with UpDown5
  QLabel* ExtrapolationLabel = nullptr;     // Label7
  QLineEdit* Extrapolation = nullptr;       // Edit2
  QPushButton* Run = nullptr;               // Button4
  QLabel* RelativeErrorLabel = nullptr;     // Label19
  QLabel* RelativeError = nullptr;          // Label5
  QLabel* PassLabel = nullptr;              // Label14
  QLabel* PassCount = nullptr;              // Label10
  // Says when the drawn model covers only the first samples of a longer
  // selection.
  QLabel* ModelCoverage = nullptr;
  QRadioButton* Graph = nullptr;            // RadioButton3
  QRadioButton* Table = nullptr;            // RadioButton4
  QLabel* ValueCaption = nullptr;           // Label8 "Value:"
  QLabel* Value = nullptr;                  // Label6
  QLabel* PositionCaption = nullptr;        // Label11 "Frequency:" / "Time:"
  QLabel* Position = nullptr;               // Label9
  QWidget* BottomPanel = nullptr;           // Panel3
};

// Builds the controls on `page`; the splitter share starts at 0.5.
SpectrumPage BuildSpectrumPage(QWidget* page);

}  // namespace vorenta
