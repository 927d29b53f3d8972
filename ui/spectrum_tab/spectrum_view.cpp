/*
 * Connects the "Spectrum estimation" tab's widgets to its drawing state, its exports and its run,
 * and turns what a run reports into the table, labels, ranges and pictures. The constructor builds
 * the view tools, menus and paint callbacks, then wires every control; SpectrumRun announces each
 * stage through signals that RunStarting, FitStarting, ShowSinusoidFit and RunFinished answer. All
 * painting reads state_, so any change to a chart's ranges is followed by RecomputeSpectrumSteps
 * and an invalidation. ExtrapolationLength, SampleBuffer and the fit buffers are shared with runs,
 * so changes to them wait while busy_ reports a run.
 */
#include "ui/spectrum_tab/spectrum_view.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/chart_axes.h"
#include "core/number_format.h"
#include "core/signal_store.h"
#include "core/time_of_day.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/spectrum_result.h"
#include "ui/services/busy_state.h"
#include "ui/spectrum_tab/component_table.h"
#include "ui/services/error_display.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/plotting/plot_kit.h"
#include "ui/spectrum_tab/spectrum_plot.h"
#include "ui/spectrum_tab/spectrum_run.h"
#include "ui/widgets/view_tools.h"

namespace vorenta {

namespace {

constexpr int kLevelStripWidth = 30;  // the level strip's width while its labels fit

// Hides the cursor read-outs when the pointer moves over the bottom panel.
class PanelHoverFilter : public QObject {
 public:
  PanelHoverFilter(std::function<void()> onHover, QObject* parent) : QObject(parent), onHover_(std::move(onHover)) {}

 protected:
  // The base filter's result is returned, so the panel's own handling of these events goes on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) onHover_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onHover_;
};

// The result error for its label; nothing for a non-finite one.
QString FormatError(double error) {
  return std::isfinite(error) ? QString::fromStdString(FormatGeneral(error)) : QString();
}

}  // namespace

SpectrumView::SpectrumView(const SpectrumPage& page, Platform& platform, BusyState& busy,
                           std::function<bool()> hasSignal, QWidget* window)
    : QObject(window), page_(page), platform_(platform), busy_(busy), state_(page_),
      exports_(page_, state_, platform, busy, window),
      hasSignal_(std::move(hasSignal)), window_(window) {
  page_.Extrapolation->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), page_.Extrapolation));
  InstallMarkedRowDrawing(page_.StringGrid1);
  // The table starts with as many component rows as the result model's ComponentCount holds.
  ResetComponentRows(page_.StringGrid1, ComponentCount, false);
  // The run's QObject parent is window_, which therefore owns and deletes it.
  run_ = new SpectrumRun(page_, platform_, busy_, window_);
  connect(run_, &SpectrumRun::Starting, this, [this](int kind) { RunStarting(kind); });
  connect(run_, &SpectrumRun::FitStarting, this,
          [this](int count, bool passesShown) { FitStarting(count, passesShown); });
  // The result must be taken before ShowSinusoidFit, which fills the table from state_.result.
  connect(run_, &SpectrumRun::FitPresented, this, [this](double error) {
    state_.result = TakeFitResult();
    ShowSinusoidFit(error);
  });
  connect(run_, &SpectrumRun::Finished, this,
          [this](const SpectrumRunReport& report, int kind, bool stopped) { RunFinished(report, kind, stopped); });
  BuildTools();
  BuildMenus();
  InstallPainting();
  page_.BottomPanel->installEventFilter(new PanelHoverFilter([this] { HideReadouts(); }, this));

  connect(page_.MethodList, &QComboBox::currentIndexChanged, this, [this] { MethodSelected(); });
  // An extrapolation edit made during a run is applied once the busy state drops.
  connect(&busy_, &BusyState::Changed, this, [this](bool running) {
    if (!running && extrapolationPending_) ExtrapolationChanged();
  });
  connect(page_.Extrapolation, &QLineEdit::textChanged, this, [this] { ExtrapolationChanged(); });
  connect(page_.Run, &QPushButton::clicked, this,
          [this] { RunGuarded(platform_, window_, [this] { RunAndPresent(); }); });
  // Toggled, not clicked: the keyboard and the accessibility "Toggle" action
  // check a button without a click.
  connect(page_.Graph, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) ShowGraph();
  });
  connect(page_.Table, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) ShowTable();
  });
  // Rows can be marked only after a fit ended by "Stop" or its stall limit, as RunFinished sets
  // rowMarking_.
  connect(page_.StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (rowMarking_) RunGuarded(platform_, window_, [this, row] { TableRowClicked(row); });
  });
  // Moving the splitter changes the table's and the tool panel's room, so both are laid out again.
  connect(page_.Splitter1, &QSplitter::splitterMoved, this, [this] {
    SpreadComponentColumns(page_.StringGrid1, state_.result.Kind);
    PlaceSecondToolGroup();
  });
  // Stores the attached method item, lays out its fields and applies the extrapolation field's
  // value before the first steps are chosen.
  MethodSelected();
  RecomputeSpectrumSteps();
}

// Steps depend on the chart's pixel size, so the chart is fitted to its surface before they are
// recomputed.
void SpectrumView::FitToWindow() {
  PlaceSecondToolGroup();
  state_.spectrumChart.FitToSurface();
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::BuildTools() {
  signalTools_ = new ViewToolGroup(page_.SignalTools, ViewTool::Box, this);
  spectrumTools_ = new ViewToolGroup(page_.SpectrumTools, ViewTool::Horizontal, this);
  signalTools_->ShowAll = [this] { ShowAllSignalPlots(); };
  spectrumTools_->ShowAll = [this] { ShowAllSpectrum(); };

  // Keeps a dragged or zoomed time range within the selection and its extrapolation.
  const auto limitSignal = [](Chart& chart) {
    double low = chart.XMin();
    double high = chart.XMax();
    ShiftIntoLimits(low, high, SelectionStart, static_cast<double>(SelectionEnd) + ExtrapolationLength);
    chart.SetXRange(low, high);
  };
  // Both signal plots share one tool group and hooks; each invalidates only its own box.
  for (int plot = 0; plot < 2; ++plot) {
    PaintBox* box = plot == 0 ? page_.PaintBox2 : page_.PaintBox4;
    Chart& chart = plot == 0 ? state_.realChart : state_.imagChart;
    new ChartDrag(box, chart, *signalTools_,
                  ChartDragHooks{hasSignal_, [this](double x, double y) { ShowReadout(false, x, y); }, limitSignal,
                                 [box] { box->Invalidate(); }, LimitTimeZoom},
                  this);
  }
  // Frequency stays within -0.5 .. 0.5 and level never falls below kLowestLevel; HUGE_VAL leaves
  // the top unbounded.
  const auto limitSpectrum = [](Chart& chart) {
    double left = chart.XMin();
    double right = chart.XMax();
    ShiftIntoLimits(left, right, -0.5, 0.5);
    double low = chart.YMin();
    double high = chart.YMax();
    ShiftIntoLimits(low, high, kLowestLevel, HUGE_VAL);
    chart.SetRanges(left, low, right, high);
  };
  new ChartDrag(page_.PaintBox6, state_.spectrumChart, *spectrumTools_,
                ChartDragHooks{hasSignal_, [this](double x, double y) { ShowReadout(true, x, y); }, limitSpectrum,
                               [this] {
                                 // Ranges changed, so the tick steps and the level strip's width
                                 // must follow before painting.
                                 RecomputeSpectrumSteps();
                                 Repaint();
                               }},
                this);
}

void SpectrumView::InstallPainting() {
  page_.PaintBox2->OnPaint = [this](QPainter& painter) { PaintSignalPlot(painter, 0); };
  page_.PaintBox4->OnPaint = [this](QPainter& painter) { PaintSignalPlot(painter, 1); };
  page_.PaintBox6->OnPaint = [this](QPainter& painter) { PaintSpectrum(painter); };
  page_.PaintBox7->OnPaint = [this](QPainter& painter) {
    if (!hasSignal_()) return;
    // Both strips draw with the spectrum chart's mapping, so it is fitted to its own surface
    // first, not to the strip's.
    state_.spectrumChart.FitToSurface();
    // PaintBox6's position inside Splitter6 plus Splitter6's position aligns the strip's ticks
    // with the chart's columns.
    const int offset = page_.PaintBox6->x() + page_.Splitter6->x();
    PaintFrequencyStrip(painter, state_.spectrumChart, state_.spectrumXSteps, offset, page_.PaintBox7->width(),
                        page_.PaintBox7->height());
  };
  page_.PaintBox12->OnPaint = [this](QPainter& painter) {
    if (!hasSignal_()) return;
    state_.spectrumChart.FitToSurface();
    PaintLevelStrip(painter, state_.spectrumChart, state_.spectrumYSteps, page_.PaintBox12->width(),
                    page_.PaintBox12->height());
  };
  page_.PaintBox2->OnResize = [this] { state_.realChart.FitToSurface(); };
  page_.PaintBox4->OnResize = [this] { state_.imagChart.FitToSurface(); };
  // The strips' ticks follow the chart's steps, so they are repainted with it.
  page_.PaintBox6->OnResize = [this] {
    state_.spectrumChart.FitToSurface();
    RecomputeSpectrumSteps();
    page_.PaintBox7->Invalidate();
    page_.PaintBox12->Invalidate();
  };
  page_.PaintBox7->OnResize = [this] { page_.PaintBox7->Invalidate(); };
  for (PaintBox* box : {page_.PaintBox7, page_.PaintBox12}) {
    // Moving over either strip hides the cursor read-outs, as over the bottom panel.
    box->OnMouseMove = [this](QMouseEvent&) { HideReadouts(); };
  }
}

// `plot` below 0 stands for the spectrum chart, 0 for the real plot and 1 for the imaginary one.
void SpectrumView::AddPictureActions(QMenu* menu, int plot) {
  QAction* copy = menu->addAction(QStringLiteral("Copy Image to Clipboard"));
  QAction* save = menu->addAction(QStringLiteral("Save image..."));
  connect(copy, &QAction::triggered, this, [this, plot] {
    RunGuarded(platform_, window_, [this, plot] {
      platform_.SetClipboardImage(plot < 0 ? exports_.SpectrumPicture() : exports_.SignalPicture(plot));
    });
  });
  connect(save, &QAction::triggered, this, [this, plot] {
    RunGuarded(platform_, window_,
               [this, plot] { plot < 0 ? exports_.SaveSpectrumImage() : exports_.SaveSignalImage(plot); });
  });
}

void SpectrumView::BuildMenus() {
  auto* spectrumMenu = new QMenu(page_.PaintBox6);
  spectrumMenu->setObjectName("PopupMenu_Spectr");
  AddPictureActions(spectrumMenu, -1);
  QAction* saveSpectrum = spectrumMenu->addAction(QStringLiteral("Save spectrum..."));
  QAction* saveTable = spectrumMenu->addAction(QStringLiteral("Save table..."));
  autoScale_ = spectrumMenu->addAction(QStringLiteral("AutoScale"));
  autoScale_->setObjectName("AutoScale_Spectr");
  autoScale_->setCheckable(true);
  // AutoScale starts checked; ShowSinusoidFit and FinishRun reset the spectrum ranges only while
  // it is.
  autoScale_->setChecked(true);
  connect(saveSpectrum, &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_.SaveSpectrumCsv(); }); });
  connect(saveTable, &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_.SaveTableCsv(); }); });

  // The table menu reuses the same "Save table..." action, so its one connection serves both
  // menus.
  auto* tableMenu = new QMenu(page_.StringGrid1);
  tableMenu->setObjectName("PopupMenu_Table");
  tableMenu->addAction(saveTable);

  // The menu is the connection's context object, so the connection ends when the menu is
  // destroyed.
  const auto attach = [](QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
  };
  attach(page_.PaintBox6, spectrumMenu);
  // The frequency strip opens the spectrum chart's menu.
  attach(page_.PaintBox7, spectrumMenu);
  attach(page_.StringGrid1, tableMenu);
  for (int plot = 0; plot < 2; ++plot) {
    PaintBox* box = plot == 0 ? page_.PaintBox2 : page_.PaintBox4;
    auto* menu = new QMenu(box);
    menu->setObjectName(plot == 0 ? "PopupMenu_Real" : "PopupMenu_Imag");
    AddPictureActions(menu, plot);
    attach(box, menu);
  }
}

int SpectrumView::ContinuationLength() const {
  // The methods without a model show no continuation.
  const int item = page_.MethodList->currentIndex();
  if (item == method_item::kPeriodogram || item == method_item::kMusic || item == method_item::kEv) return 0;
  // The samples after the selection, computed in 64 bits; with SignalLength 1000, SelectionEnd 989
  // and ExtrapolationLength 50 the continuation is 10, and 0 when the selection ends at the last
  // sample.
  const std::int64_t room = static_cast<std::int64_t>(SignalLength) - SelectionEnd - 1;
  return static_cast<int>(std::clamp<std::int64_t>(room, 0, ExtrapolationLength));
}

void SpectrumView::PaintSignalPlot(QPainter& painter, int plot) {
  if (!hasSignal_()) return;
  Chart& chart = plot == 0 ? state_.realChart : state_.imagChart;
  chart.FitToSurface();
  const SignalClass& channel = plot == 0 ? Channel1 : Channel2;
  // Only the real plot (plot 0) draws one sample past the visible range.
  PaintModelPlot(painter, chart,
                 ModelPlotData{channel.Values(), state_.result.Model, plot == 1, SelectionStart, SelectionEnd,
                               ContinuationLength(), plot == 0});
}

void SpectrumView::PaintSpectrum(QPainter& painter) {
  if (!hasSignal_()) return;
  state_.spectrumChart.FitToSurface();
  PaintSpectrumGrid(painter, state_.spectrumChart, state_.spectrumXSteps, state_.spectrumYSteps);
  // With SpectrumContent::None only the grid is drawn.
  if (state_.content == SpectrumContent::Curve) {
    PaintSpectrumCurve(painter, state_.spectrumChart, state_.result.LevelDb, 2);
  } else if (state_.content == SpectrumContent::Lines) {
    PaintLineSpectrum(painter, state_.spectrumChart, state_.result.Lines, 2);
  }
}

void SpectrumView::RecomputeSpectrumSteps() {
  const Chart& chart = state_.spectrumChart;
  state_.spectrumXSteps = ChooseTickSteps(chart.XMax() - chart.XMin(), chart.Width(), ValueAxisSteps());
  state_.spectrumYSteps = ChooseTickSteps(chart.YMax() - chart.YMin(), chart.Height(), ValueAxisSteps());
  // A label clipped at the strip's left edge would lose its minus sign.
  PaintBox* strip = page_.PaintBox12;
  // The strip is never narrower than kLevelStripWidth, and wider when LevelStripWidth needs more
  // room for the labels.
  strip->setMinimumWidth(
      std::max(kLevelStripWidth, LevelStripWidth(strip->fontMetrics(), state_.spectrumChart, state_.spectrumYSteps)));
}

void SpectrumView::Repaint() {
  for (PaintBox* box : {page_.PaintBox2, page_.PaintBox4, page_.PaintBox6, page_.PaintBox7, page_.PaintBox12}) {
    box->Invalidate();
  }
}

void SpectrumView::ShowAllSignalPlots() {
  if (!hasSignal_()) return;
  for (Chart* chart : {&state_.realChart, &state_.imagChart}) {
    // The range runs from the selection's start through its end plus the extrapolation, before the
    // levels are fitted to what lies there.
    chart->SetXRange(SelectionStart, static_cast<double>(SelectionEnd) + ExtrapolationLength);
  }
  FitSignalPlotLevels();
}

void SpectrumView::FitSignalPlotLevels() {
  const std::int64_t room = static_cast<std::int64_t>(SignalLength) - SelectionEnd - 1;
  // Only real samples past the selection count: reach is bounded by the signal's end, so the
  // channel loop stays within the signal.
  const std::int64_t reach = std::clamp<std::int64_t>(room, 0, ExtrapolationLength);
  const std::vector<ComplexSample>& model = state_.result.Model;
  // Last model index to include; with SelectionStart 100, SelectionEnd 199, ExtrapolationLength 50
  // and 300 model samples it is 149. An empty model gives -1 and the model loop is skipped.
  const std::int64_t modelEnd =
      std::min<std::int64_t>(static_cast<std::int64_t>(SelectionEnd) + ExtrapolationLength - SelectionStart,
                             static_cast<std::int64_t>(model.size()) - 1);
  for (int plot = 0; plot < 2; ++plot) {
    const SignalClass& channel = plot == 0 ? Channel1 : Channel2;
    // Extremes start from the selection's first sample, so they are defined even when the model
    // adds nothing.
    double low = channel[SelectionStart];
    double high = low;
    for (std::int64_t i = SelectionStart; i <= SelectionEnd + reach; ++i) {
      const double v = channel[static_cast<std::int32_t>(i)];
      low = std::min(low, v);
      high = std::max(high, v);
    }
    for (std::int64_t k = 0; k <= modelEnd; ++k) {
      const ComplexSample& sample = model[static_cast<std::size_t>(k)];
      const double v = plot == 0 ? sample.re : sample.im;
      // Non-finite model values are left out so they cannot spoil the range.
      if (!std::isfinite(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    FitRange(low, high);
    (plot == 0 ? state_.realChart : state_.imagChart).SetYRange(low, high);
  }
  page_.PaintBox2->Invalidate();
  page_.PaintBox4->Invalidate();
}

void SpectrumView::FollowSelection(bool fitLevels) {
  for (int plot = 0; plot < 2; ++plot) {
    Chart& chart = plot == 0 ? state_.realChart : state_.imagChart;
    // Without fitLevels only the time range follows the selection and the levels stay; with it the
    // range includes the extrapolation and levels come from the selection alone.
    if (!fitLevels) {
      chart.SetXRange(SelectionStart, SelectionEnd);
      continue;
    }
    chart.SetXRange(SelectionStart, static_cast<double>(SelectionEnd) + ExtrapolationLength);
    const auto [low, high] = FittedExtremes(plot == 0 ? Channel1 : Channel2, SelectionStart, SelectionEnd);
    chart.SetYRange(low, high);
  }
  Repaint();
}

void SpectrumView::RunAndPresent() {
  // A run that fails leaves the tab's results as they were: they are a copy.
  RunClick();
  // The model and its forecast may reach beyond the levels of the signal.
  if (hasSignal_()) FitSignalPlotLevels();
}

void SpectrumView::ClearComponents() {
  state_.result = SpectrumResult{};
  // The kind stays that of a sinusoid fit, so later column spreading uses the fit's layout.
  state_.result.Kind = result_kind::kSinusoidFit;
  ResetComponentRows(page_.StringGrid1, 0, false);
  page_.RelativeError->clear();
  state_.content = SpectrumContent::None;
  Repaint();
}

void SpectrumView::ResetForNewSignal() {
  // The extrapolation field keeps its value, so the length it set stays.
  const std::int32_t extrapolation = ExtrapolationLength;
  // ResetResultModel also resets ExtrapolationLength, hence the save and restore around it.
  ResetResultModel();
  ExtrapolationLength = extrapolation;
  SampleBuffer.fill(ComplexSample{});
  // Row marking needs a stopped fit of the new signal.
  rowMarking_ = false;
  ResetComponentRows(page_.StringGrid1, ComponentCount, false);
  page_.RelativeError->clear();
  page_.ModelCoverage->hide();
  state_.content = SpectrumContent::None;
  state_.result = SpectrumResult{};
  // The range changed, so steps and the level strip's width are recomputed.
  ShowWholeSpectrumRange(state_.spectrumChart);
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::ShowAllSpectrum() {
  const std::vector<double>& curve = state_.result.LevelDb;
  // Only a drawn, non-empty curve sets the level range; lines or no content get the whole range.
  // Frequency always spans -0.5 .. 0.5.
  if (state_.content == SpectrumContent::Curve && !curve.empty()) {
    const auto [lowest, highest] = std::minmax_element(curve.begin(), curve.end());
    double low = *lowest;
    double high = *highest;
    FitRange(low, high);  // a flat spectrum still gets a range to show
    state_.spectrumChart.SetRanges(-0.5, low, 0.5, high);
  } else {
    ShowWholeSpectrumRange(state_.spectrumChart);
  }
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::PlaceSecondToolGroup() {
  QWidget* panel6 = page_.PaintBox2->parentWidget();
  // With the parent 400 pixels wide and Panel11 at x 250, the panel gets 156 pixels; a negative
  // width becomes 0.
  const int width = panel6->width() - page_.Panel11->x() + 6;
  page_.Panel11->setFixedWidth(std::max(0, width));
}

void SpectrumView::ShowGraph() {
  // Checking the button lays the tab out through its toggled signal.
  if (!page_.Graph->isChecked()) {
    page_.Graph->setChecked(true);
    return;
  }
  page_.StringGrid1->hide();
  PlaceSecondToolGroup();
  for (QToolButton* button : page_.SpectrumTools) button->show();
  page_.Splitter6->show();
  page_.FrequencyStripRow->show();
}

void SpectrumView::ShowTable() {
  // As in ShowGraph, checking the button re-enters here through its toggled handler, which does
  // the layout.
  if (!page_.Table->isChecked()) {
    page_.Table->setChecked(true);
    return;
  }
  page_.StringGrid1->show();
  MethodSelected();
  for (QToolButton* button : page_.SpectrumTools) button->hide();
  page_.Splitter6->hide();
  page_.FrequencyStripRow->hide();
  // Column layout depends on the result kind of the last run.
  SpreadComponentColumns(page_.StringGrid1, state_.result.Kind);
}

void SpectrumView::ShowReadout(bool spectrum, double x, double y) {
  page_.ValueCaption->show();
  page_.Value->show();
  page_.PositionCaption->show();
  page_.Position->show();
  // A non-finite value is shown as 0.
  page_.Value->setText(QString::fromStdString(FormatFloat("0.######", std::isfinite(y) ? y : 0.0)));
  if (spectrum) {
    page_.PositionCaption->setText(QStringLiteral("Frequency:"));
    page_.Position->setText(QString::fromStdString(FormatFloat("0.######", std::isfinite(x) ? x : 0.0)));
    return;
  }
  page_.PositionCaption->setText(QStringLiteral("Time:"));
  // The pointer's x is truncated to a sample index into TimeBase.
  const double t = TimeBase[TruncToInt(x)];
  // With a step of exactly 1 the position is shown as an integer sample time, otherwise as a date
  // and time; TimeStep 2 with Decimation 2 also gives 1.
  const double step = Decimation != 0 ? TimeBase.TimeStep() / Decimation : TimeBase.TimeStep();
  if (!std::isfinite(t)) {
    page_.Position->clear();
  } else if (step != 1) {
    page_.Position->setText(QString::fromStdString(FormatDateTime(t)));
  } else {
    page_.Position->setText(QString::number(TruncToInt(t)));
  }
}

void SpectrumView::HideReadouts() {
  for (QLabel* label : {page_.ValueCaption, page_.Value, page_.PositionCaption, page_.Position}) label->hide();
}

QString SpectrumView::AttachedRunHandler() const {
  // Indexed by method-list item; an item outside these nine entries yields the Simplex handler's
  // name.
  static const char* const kHandlers[] = {"Button4ClickPeriodogram", "Button4ClickSimplex", "Button4ClickSimplex",
                                          "Button4ClickProny",       "Button4ClickProny2",  "Button4ClickBurg",
                                          "Button4ClickCovarMod",    "Button4ClickMusic",   "Button4ClickMusic"};
  const bool known = attachedItem_ >= 0 && attachedItem_ < static_cast<int>(std::size(kHandlers));
  return QString::fromLatin1(known ? kHandlers[attachedItem_] : "Button4ClickSimplex");
}

void SpectrumView::MethodSelected() {
  // Run clicks use this stored item, not the list's index at click time.
  attachedItem_ = page_.MethodList->currentIndex();
  const MethodFieldLayout layout = MethodListLayout(attachedItem_);
  // The label is replaced only when the layout supplies one.
  if (!layout.MainLabel.empty()) {
    page_.MainParameterLabel->setText(QString::fromUtf8(layout.MainLabel.data(), static_cast<qsizetype>(layout.MainLabel.size())));
  }
  page_.MainParameterLabel->setVisible(layout.MainFieldShown);
  page_.MainParameter->setVisible(layout.MainFieldShown);
  if (layout.SubspaceFieldShown) {
    page_.SubspaceLabel->setText(QString::fromUtf8(kSubspaceLabel.data(), static_cast<qsizetype>(kSubspaceLabel.size())));
  }
  page_.SubspaceLabel->setVisible(layout.SubspaceFieldShown);
  page_.SubspaceParameter->setVisible(layout.SubspaceFieldShown);
  page_.ExtrapolationLabel->setEnabled(layout.ExtrapolationEnabled);
  page_.Extrapolation->setEnabled(layout.ExtrapolationEnabled);
  // Whether the field is enabled changes how ClampExtrapolationLength treats the length, so it is
  // applied again.
  ExtrapolationChanged();
}

void SpectrumView::ExtrapolationChanged() {
  // ExtrapolationLength is shared with the runs; a change waits for the end
  // of the one under way.
  if (busy_.IsBusy()) {
    extrapolationPending_ = true;
    return;
  }
  extrapolationPending_ = false;
  const QString text = page_.Extrapolation->text();
  bool ok = false;
  // An empty field means length 0.
  int length = text.isEmpty() ? 0 : text.toInt(&ok);
  // Digits only reach here, so a failed read is a number too long for int.
  if (!text.isEmpty() && !ok) length = kLargestExtrapolationLength + 1;
  if (length > kLargestExtrapolationLength) {
    length = kLargestExtrapolationLength;
    // setText emits textChanged, so this re-enters with the largest length, which then parses and
    // is kept.
    page_.Extrapolation->setText(QString::number(kLargestExtrapolationLength));
  }
  ExtrapolationLength = ClampExtrapolationLength(length, page_.Extrapolation->isEnabled());
  ShowAllSignalPlots();
}

void SpectrumView::ShowResultLabels(bool error, bool passes) {
  page_.RelativeErrorLabel->setVisible(error);
  page_.RelativeError->setVisible(error);
  page_.PassLabel->setVisible(passes);
  page_.PassCount->setVisible(passes);
}

void SpectrumView::RunClick() { run_->Click(attachedItem_); }

void SpectrumView::RequestStop() { run_->RequestStop(); }

void SpectrumView::RunStarting(int kind) {
  rowMarking_ = false;
  page_.ModelCoverage->hide();
  // Only kinds numbered up to kPronyModified have a component table; any other run forces the
  // graph.
  const bool tableAvailable = kind <= result_kind::kPronyModified;
  page_.Graph->setEnabled(tableAvailable);
  page_.Table->setEnabled(tableAvailable);
  if (!tableAvailable) ShowGraph();
}

void SpectrumView::FitStarting(int count, bool passesShown) {
  state_.content = SpectrumContent::Lines;
  // One row more than the components, as ShowSinusoidFit also counts.
  ResetComponentRows(page_.StringGrid1, count + 1, false);
  SpreadComponentColumns(page_.StringGrid1, result_kind::kSinusoidFit);
  ShowResultLabels(true, passesShown);
  ShowSinusoidResults();
}

void SpectrumView::RunFinished(const SpectrumRunReport& report, int kind, bool stopped) {
  // Marking rows is allowed only after a stopped fit.
  rowMarking_ = stopped;
  // A run that computed nothing leaves earlier results, except that a sinusoid fit clears its
  // table and spectrum.
  if (!report.Computed) {
    if (kind == result_kind::kSinusoidFit) ClearComponents();
    return;
  }
  if (kind != result_kind::kSinusoidFit) {
    // Only Prony runs report a relative error; no pass count is shown for these methods.
    const bool prony = kind == result_kind::kProny || kind == result_kind::kPronyModified;
    ShowResultLabels(prony, false);
  }
  FinishRun(report, kind);
  ShowModelCoverage(report);
}

void SpectrumView::ShowModelCoverage(const SpectrumRunReport& report) {
  // Shown only for a kind that leaves a model whose length falls short of the analysed samples,
  // e.g. "first 500 of 2000".
  const bool cut = LeavesModel(report.Result.Kind) && report.ModelLength < report.AnalysedLength;
  page_.ModelCoverage->setText(
      QStringLiteral("Model: first %1 of %2 samples").arg(report.ModelLength).arg(report.AnalysedLength));
  page_.ModelCoverage->setVisible(cut);
}

SpectrumResult SpectrumView::TakeFitResult() const {
  // The fit's presentation holds the model of the selection and its
  // forecast, as far as SampleBuffer reaches.
  SpectrumRunReport extent;
  RecordSampleBufferUse(extent, SelectionLength(SelectionStart, SelectionEnd), kModelForecastLength);
  return TakeSpectrumResult(extent);
}

void SpectrumView::ShowSinusoidResults() {
  // The stored fit is presented first, and the result is taken from what that presentation wrote.
  const double error = PresentSinusoidFit(SelectionStart, SelectionEnd);
  state_.result = TakeFitResult();
  ShowSinusoidFit(error);
}

void SpectrumView::ShowSinusoidFit(double error) {
  page_.RelativeError->setText(FormatError(error));
  const int rows = static_cast<int>(state_.result.Components.size()) + 1;
  // Rows are rebuilt only when the component count differs; otherwise the existing rows are
  // refilled after each pass.
  if (page_.StringGrid1->rowCount() != rows) ResetComponentRows(page_.StringGrid1, rows, false);
  FillSinusoidComponentRows(page_.StringGrid1, state_.result);
  // A fit draws lines, so AutoScale restores the whole range instead of fitting levels.
  if (autoScale_->isChecked()) ShowWholeSpectrumRange(state_.spectrumChart);
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::FinishRun(const SpectrumRunReport& report, int kind) {
  QTableWidget* grid = page_.StringGrid1;
  state_.result = report.Result;
  if (kind == result_kind::kSinusoidFit) {
    // A fit without a relative error passes HUGE_VAL, which FormatError shows as an empty label.
    ShowSinusoidFit(report.RelativeError.value_or(HUGE_VAL));
  } else {
    if (kind == result_kind::kProny || kind == result_kind::kPronyModified) {
      // Prony results get one row per component, rebuilt with the run's column layout.
      ResetComponentRows(grid, static_cast<int>(state_.result.Components.size()), true);
      SpreadComponentColumns(grid, kind);
    }
    FillSpectrumComponentRows(grid, state_.result, TimeBase.TimeStep());
    if (autoScale_->isChecked()) {
      // Under AutoScale the level range comes from the report's dB extremes, widened by FitRange;
      // frequency stays whole.
      double low = report.DbMin;
      double high = report.DbMax;
      FitRange(low, high);
      state_.spectrumChart.SetRanges(-0.5, low, 0.5, high);
    }
    state_.content = SpectrumContent::Curve;
    page_.RelativeError->setText(report.RelativeError ? FormatError(*report.RelativeError) : QString());
  }
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::TableRowClicked(int row) {
  if (run_->FitRunning() || !rowMarking_) return;
  // The model is rebuilt in the fit buffers and SampleBuffer, which a run
  // on either tab may be writing.
  if (busy_.Refuse(platform_, window_)) return;
  // The mark is drawn by the grid's own painting, so the viewport is repainted.
  ToggleRowMark(page_.StringGrid1, row);
  page_.StringGrid1->viewport()->update();
  // The model is rebuilt from the unmarked rows and its relative error returned; RetakeModel then
  // copies that model into state_.result for the signal plots.
  const double error = SynthesiseUnmarkedModel(page_.StringGrid1, state_.result, SelectionStart, SelectionEnd);
  RetakeModel(state_.result);
  page_.RelativeError->setText(FormatError(error));
  // Only the signal plots are invalidated, as they draw the rebuilt model.
  page_.PaintBox2->Invalidate();
  page_.PaintBox4->Invalidate();
}

}  // namespace vorenta
