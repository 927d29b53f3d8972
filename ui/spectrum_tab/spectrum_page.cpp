/*
 * Builds the widget tree of the spectrum estimation tab and returns pointers to its controls in a
 * SpectrumPage. BuildSpectrumPage lays out, from top to bottom, the tool bar, then a horizontal
 * splitter with the two signal plots on the left and the spectrum panel on the right, and last the
 * parameter panel. Every widget is created with a Qt parent, so the page owns them all and the
 * returned struct only points at them. At start-up the component table, the parameter fields, the
 * result read-outs and the cursor read-outs are hidden, and the extrapolation field and both view
 * radios are disabled.
 */
#include "ui/spectrum_tab/spectrum_page.h"

#include <QFrame>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>

#include "spectrum/method_parameters.h"
#include "ui/widgets/page_builder.h"
#include "ui/widgets/paint_box.h"
#include "ui/widgets/proportional_splitter.h"

namespace vorenta {

namespace {

constexpr int kStartRows = 11;  // the header and ten numbered component rows

PaintBox* AddPlotPanel(QWidget* parent, const char* panelName, const char* boxName) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(panelName);
  panel->setMinimumHeight(10);
  auto* box = new PaintBox(boxName, panel);
  TightColumn(panel)->addWidget(box);
  // Callers reach the wrapping panel through the box's parentWidget(), so the box must stay a
  // direct child of that panel.
  return box;
}

template <std::size_t N>
void TakeButtons(std::array<QToolButton*, N>& into, const QList<QToolButton*>& buttons) {
  // A shorter button list leaves the remaining slots null, and extra buttons are ignored.
  for (std::size_t i = 0; i < N && i < static_cast<std::size_t>(buttons.size()); ++i) {
    into[i] = buttons[static_cast<qsizetype>(i)];
  }
}

void BuildParameterPanel(SpectrumPage& controls, QBoxLayout* pageLayout, QWidget* page) {
  QWidget* panel3 = AddPanel(pageLayout, "Panel3", page);
  controls.BottomPanel = panel3;
  panel3->setFixedHeight(81);
  panel3->setMouseTracking(true);
  auto* column = new QVBoxLayout(panel3);
  column->setContentsMargins(8, 4, 8, 4);
  auto* row = new QHBoxLayout();
  column->addLayout(row);
  QStringList methods;
  for (std::string_view item : kMethodListItems) {
    // kMethodListItems holds string_views, so each one is converted from its pointer and explicit
    // length rather than as a terminated C string.
    methods << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  }
  controls.MethodList = AddList(row, "ComboBox2", methods, panel3);
  controls.MainParameterLabel = AddLabel(row, "Label12", "", panel3);
  controls.MainParameter = AddUpDownEdit(row, "Edit1", 2, 1, 1000, panel3);
  controls.SubspaceLabel = AddLabel(row, "Label30", "", panel3);
  controls.SubspaceParameter = AddUpDownEdit(row, "Edit14", 1, 0, 100, panel3);
  controls.ExtrapolationLabel = AddLabel(row, "Label7", "Extrapolation length:", panel3);
  controls.Extrapolation = AddEdit(row, "Edit2", "", panel3);
  controls.Run = AddButton(row, "Button4", "Run", panel3);
  controls.RelativeErrorLabel = AddLabel(row, "Label19", "Relative error=", panel3);
  controls.RelativeError = AddLabel(row, "Label5", "", panel3);
  controls.PassLabel = AddLabel(row, "Label14", "calc=", panel3);
  controls.PassCount = AddLabel(row, "Label10", "", panel3);
  controls.ModelCoverage = AddLabel(row, "ModelCoverage", "", panel3);
  controls.Graph = AddRadio(row, "RadioButton3", "Graph", panel3);
  controls.Table = AddRadio(row, "RadioButton4", "Table", panel3);
  row->addStretch(1);
  for (QWidget* hidden : std::initializer_list<QWidget*>{controls.MainParameterLabel, controls.MainParameter,
                                                         controls.SubspaceLabel, controls.SubspaceParameter,
                                                         controls.RelativeErrorLabel, controls.RelativeError,
                                                         controls.PassLabel, controls.PassCount,
                                                         controls.ModelCoverage}) {
    hidden->hide();
  }
  controls.ExtrapolationLabel->setEnabled(false);
  controls.Extrapolation->setEnabled(false);
  // Graph is preselected, so the tab opens on the chart while the component table stays hidden.
  controls.Graph->setChecked(true);
  controls.Graph->setEnabled(false);
  controls.Table->setEnabled(false);

  auto* readouts = new QHBoxLayout();
  column->addLayout(readouts);
  QFont large = panel3->font();
  large.setPointSize(large.pointSize() + 4);
  controls.ValueCaption = AddLabel(readouts, "Label8", "Value:", panel3);
  controls.Value = AddLabel(readouts, "Label6", "", panel3);
  controls.PositionCaption = AddLabel(readouts, "Label11", "Frequency:", panel3);
  controls.Position = AddLabel(readouts, "Label9", "", panel3);
  readouts->addStretch(1);
  for (QLabel* label : {controls.ValueCaption, controls.Value, controls.PositionCaption, controls.Position}) {
    label->setFont(large);
    // The Position label gets a minimum width of 180 pixels, and the other three get 60.
    label->setMinimumWidth(label == controls.Position ? 180 : 60);
    // The read-outs come and go with the pointer: keep their row, so the run
    // controls above them stay where the user is about to click.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
  }
}

QTableWidget* BuildComponentTable(QWidget* parent) {
  // The grid gets ten rows, not kStartRows, because the table's header row is the grid's own
  // horizontal header rather than a grid row.
  auto* grid = new QTableWidget(kStartRows - 1, 4, parent);
  grid->setObjectName("StringGrid1");
  // With the vertical header hidden, column 0 carries the row numbers and the marks instead.
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->setHorizontalHeaderLabels({"", "A", "F", "Fi"});
  // Column 0 is 32 pixels wide; SpreadComponentColumns later shares the rest of the viewport among
  // the value columns.
  const int widths[] = {32, 140, 140, 140};
  for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, widths[c]);
  // Users can neither edit nor select cells; marks change through ToggleRowMark.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->hide();
  return grid;
}

void BuildSpectrumPanel(SpectrumPage& controls, QWidget* panel10) {
  QVBoxLayout* spectrumLayout = TightColumn(panel10);
  controls.Splitter6 = new QSplitter(Qt::Horizontal, panel10);
  controls.Splitter6->setObjectName("Splitter6");
  controls.Splitter6->setHandleWidth(3);
  controls.PaintBox12 = new PaintBox("PaintBox12", controls.Splitter6);
  controls.PaintBox12->setMinimumWidth(30);
  controls.PaintBox6 = new PaintBox("PaintBox6", controls.Splitter6);
  controls.Splitter6->addWidget(controls.PaintBox12);
  controls.Splitter6->addWidget(controls.PaintBox6);
  // Only the chart stretches, so the level strip keeps its width when the panel resizes; 30 and
  // 1000 only set the starting proportion.
  controls.Splitter6->setStretchFactor(0, 0);
  controls.Splitter6->setStretchFactor(1, 1);
  // Children cannot collapse to zero width, and together with the level strip's 30-pixel minimum
  // this keeps both boxes visible.
  controls.Splitter6->setChildrenCollapsible(false);
  controls.Splitter6->setSizes({30, 1000});
  spectrumLayout->addWidget(controls.Splitter6, 1);

  controls.FrequencyStripRow = new QWidget(panel10);
  QVBoxLayout* stripLayout = TightColumn(controls.FrequencyStripRow);
  auto* bevel = new QFrame(controls.FrequencyStripRow);
  bevel->setObjectName("Bevel1");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  stripLayout->addWidget(bevel);
  controls.PaintBox7 = new PaintBox("PaintBox7", controls.FrequencyStripRow);
  // A fixed 24-pixel box holds the frequency labels, separated from the chart above by a sunken
  // line.
  controls.PaintBox7->setFixedHeight(24);
  stripLayout->addWidget(controls.PaintBox7);
  spectrumLayout->addWidget(controls.FrequencyStripRow);

  controls.StringGrid1 = BuildComponentTable(panel10);
  // The table has the same stretch of 1 as the splitter, so when it is shown it shares the panel's
  // height with the chart.
  spectrumLayout->addWidget(controls.StringGrid1, 1);
}

}  // namespace

SpectrumPage BuildSpectrumPage(QWidget* page) {
  SpectrumPage controls;
  QVBoxLayout* pageLayout = TightColumn(page);

  QHBoxLayout* tools = AddToolBar(pageLayout, "ToolBar2", page);
  QWidget* toolBar = tools->parentWidget();
  TakeButtons(controls.SignalTools, AddToolButtons(tools, "ToolButton2_", 5, toolBar));
  controls.Panel11 = AddPanel(tools, "Panel11", toolBar);
  TakeButtons(controls.SpectrumTools, AddToolButtons(tools, "ToolButton2__", 5, toolBar));
  tools->addStretch(1);

  controls.Splitter1 = new QSplitter(Qt::Horizontal, page);
  controls.Splitter1->setObjectName("Splitter1");
  controls.Splitter1->setHandleWidth(3);
  controls.Splitter3 = new ProportionalSplitter("Splitter3", 0.5, controls.Splitter1);
  controls.PaintBox2 = AddPlotPanel(controls.Splitter3, "Panel6", "PaintBox2");
  controls.PaintBox4 = AddPlotPanel(controls.Splitter3, "Panel7", "PaintBox4");
  // The plot panels, not the boxes, are the splitter's children, so they are added through
  // parentWidget().
  controls.Splitter3->addWidget(controls.PaintBox2->parentWidget());
  controls.Splitter3->addWidget(controls.PaintBox4->parentWidget());
  controls.Splitter1->addWidget(controls.Splitter3);

  auto* panel10 = new QWidget(controls.Splitter1);
  panel10->setObjectName("Panel10");
  BuildSpectrumPanel(controls, panel10);
  controls.Splitter1->addWidget(panel10);
  controls.Splitter1->setChildrenCollapsible(false);
  // On resize the plots take three parts of any change in width and the spectrum panel two; 600
  // and 400 set the starting sizes.
  controls.Splitter1->setStretchFactor(0, 3);
  controls.Splitter1->setStretchFactor(1, 2);
  controls.Splitter1->setSizes({600, 400});
  pageLayout->addWidget(controls.Splitter1, 1);

  // Because it is added after the splitter, the parameter panel sits at the bottom of the page's
  // column.
  BuildParameterPanel(controls, pageLayout, page);
  return controls;
}

}  // namespace vorenta
