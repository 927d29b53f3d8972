// The run side of the spectrum tab: the method list and its fields, "Run"
// and "Stop", and the presentation of what a run left in the result model.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/number_format.h"
#include "core/signal_store.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/spectrum_methods.h"
#include "ui/services/background_run.h"
#include "ui/services/busy_state.h"
#include "ui/spectrum_tab/component_table.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/spectrum_tab/spectrum_view.h"

namespace vorenta {

namespace {

// How long the window may go without processing its events during a fit.
constexpr qint64 kEventIntervalMs = 50;

// The result kind each method-list item produces.
int KindOfItem(int item) {
  switch (item) {
    case method_item::kPeriodogram: return result_kind::kPeriodogram;
    case method_item::kProny: return result_kind::kProny;
    case method_item::kPronyModified: return result_kind::kPronyModified;
    case method_item::kArBurg: return result_kind::kArBurg;
    case method_item::kArCovariance: return result_kind::kArCovariance;
    case method_item::kMusic:
    case method_item::kEv: return result_kind::kSubspace;
    default: return result_kind::kSinusoidFit;
  }
}

bool IsSinusoidItem(int item) { return KindOfItem(item) == result_kind::kSinusoidFit; }

// Freezes the tab's paint surfaces and disables its controls for its lifetime.
class FrozenTab {
 public:
  explicit FrozenTab(const SpectrumPage& page)
      : page_(page), boxes_{page.PaintBox2, page.PaintBox4, page.PaintBox6, page.PaintBox7, page.PaintBox12} {
    for (PaintBox* box : boxes_) box->SetFrozen(true);
    page_.Splitter1->parentWidget()->setEnabled(false);
  }
  ~FrozenTab() {
    page_.Splitter1->parentWidget()->setEnabled(true);
    for (PaintBox* box : boxes_) box->SetFrozen(false);
  }
  FrozenTab(const FrozenTab&) = delete;
  FrozenTab& operator=(const FrozenTab&) = delete;

 private:
  const SpectrumPage& page_;
  std::array<PaintBox*, 5> boxes_;
};

QString FormatError(double error) {
  return std::isfinite(error) ? QString::fromStdString(FormatGeneral(error)) : QString();
}

}  // namespace

QString SpectrumView::AttachedRunHandler() const {
  static const char* const kHandlers[] = {"Button4ClickPeriodogram", "Button4ClickSimplex", "Button4ClickSimplex",
                                          "Button4ClickProny",       "Button4ClickProny2",  "Button4ClickBurg",
                                          "Button4ClickCovarMod",    "Button4ClickMusic",   "Button4ClickMusic"};
  const bool known = attachedItem_ >= 0 && attachedItem_ < static_cast<int>(std::size(kHandlers));
  return QString::fromLatin1(known ? kHandlers[attachedItem_] : "Button4ClickSimplex");
}

void SpectrumView::MethodSelected() {
  attachedItem_ = page_.MethodList->currentIndex();
  const MethodFieldLayout layout = MethodListLayout(attachedItem_);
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
  ExtrapolationChanged();
}

void SpectrumView::ExtrapolationChanged() {
  const QString text = page_.Extrapolation->text();
  bool ok = false;
  int length = text.isEmpty() ? 0 : text.toInt(&ok);
  // Digits only reach here, so a failed read is a number too long for int.
  if (!text.isEmpty() && !ok) length = kLargestExtrapolationLength + 1;
  if (length > kLargestExtrapolationLength) {
    length = kLargestExtrapolationLength;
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

void SpectrumView::LetEventsRun() {
  longestGap_ = std::max(longestGap_, sinceEvents_.elapsed());
  QApplication::processEvents();
  sinceEvents_.restart();
}

void SpectrumView::RequestStop() {
  if (fitRunning_) stopRequested_ = true;
}

void SpectrumView::RunClick() {
  if (fitRunning_) {
    // Only the simplex fit keeps "Run" clickable while it runs: it is "Stop".
    if (page_.Run->text() == QStringLiteral("Stop")) {
      stopRequested_ = true;
      page_.Run->setText(QStringLiteral("Run"));
      rowMarking_ = true;
    }
    return;
  }
  if (busy_.Refuse(platform_, window_)) return;
  const int item = attachedItem_;
  const int kind = KindOfItem(item);
  rowMarking_ = false;
  const bool tableAvailable = kind <= result_kind::kPronyModified;
  page_.Graph->setEnabled(tableAvailable);
  page_.Table->setEnabled(tableAvailable);
  if (!tableAvailable) ShowGraph();
  if (IsSinusoidItem(item)) {
    RunSinusoidFit(item);
    return;
  }

  SpectrumRunRequest request;
  request.MainParameter = page_.MainParameter->value();
  request.SubspaceParameter = page_.SubspaceParameter->value();
  request.SelectionStart = SelectionStart;
  request.SelectionEnd = SelectionEnd;
  page_.Run->setEnabled(false);
  SpectrumRunReport report;
  try {
    // The engine works on a worker thread, so the window keeps repainting;
    // the tab is frozen meanwhile, as its views draw from what the run writes.
    const BusyState::Scope busy(busy_);
    const FrozenTab frozen(page_);
    const SpectrumRunFunction method = SpectrumMethodRun(item);
    report = RunInBackground([method, request] { return method(request); });
  } catch (...) {
    page_.Run->setEnabled(true);
    throw;
  }
  page_.Run->setEnabled(true);
  if (!page_.MainParameter->isHidden()) page_.MainParameter->setValue(report.MainParameterUsed);
  if (kind == result_kind::kSubspace) page_.SubspaceParameter->setValue(report.SubspaceParameterUsed);
  if (!report.Computed) return;
  const bool prony = kind == result_kind::kProny || kind == result_kind::kPronyModified;
  ShowResultLabels(prony, false);
  FinishRun(report, kind);
}

void SpectrumView::RunSinusoidFit(int item) {
  const bool simplex = item != method_item::kQuasiNewton;
  const int n = ClampSinusoidCountToSelection(page_.MainParameter->value(),
                                              static_cast<std::int64_t>(SelectionEnd) - SelectionStart + 1);
  page_.MainParameter->setValue(n);
  if (n == 0) {
    ResultKind = result_kind::kSinusoidFit;
    ComponentCount = 0;
    ClearComponents();
    return;
  }
  const BusyState::Scope busy(busy_);
  fitRunning_ = true;
  stopRequested_ = false;
  longestGap_ = 0;
  sinceEvents_.start();
  state_.content = SpectrumContent::Lines;
  ResetComponentRows(page_.StringGrid1, n + 1, false);
  SpreadComponentColumns(page_.StringGrid1, result_kind::kSinusoidFit);
  ShowResultLabels(true, simplex);
  if (simplex) {
    page_.Run->setText(QStringLiteral("Stop"));
  } else {
    page_.Run->setEnabled(false);
    page_.PassCount->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  // The fit stored so far, shown before the first pass.
  ResultKind = result_kind::kSinusoidFit;
  ComponentCount = n;
  ShowSinusoidResults();
  shownError_ = HUGE_VAL;
  LetEventsRun();

  SpectrumRunRequest request;
  request.MainParameter = n;
  request.SelectionStart = SelectionStart;
  request.SelectionEnd = SelectionEnd;
  request.DuringPass = [this, simplex](const FitProgress& progress) {
    if (sinceEvents_.elapsed() >= kEventIntervalMs) {
      if (!simplex) page_.PassCount->setText(QStringLiteral("busy: %1 evaluations").arg(progress.ObjectiveCalls));
      LetEventsRun();
    }
    return !stopRequested_;
  };
  request.AfterPass = [this, simplex](int passes) {
    if (simplex) page_.PassCount->setText(QString::number(passes));
    const double before = shownError_;
    ShowSinusoidResults();
    if (shownError_ < before) platform_.BringForward(window_);
    LetEventsRun();
    return simplex && !stopRequested_;
  };

  SpectrumRunReport report;
  const auto end = [&] {
    fitRunning_ = false;
    page_.Run->setText(QStringLiteral("Run"));
    page_.Run->setEnabled(true);
    if (!simplex) {
      page_.PassCount->hide();
      QApplication::restoreOverrideCursor();
    }
  };
  try {
    report = simplex ? RunSimplexFit(request) : RunQuasiNewtonFit(request);
  } catch (...) {
    end();
    throw;
  }
  end();
  FinishRun(report, result_kind::kSinusoidFit);
}

void SpectrumView::ShowSinusoidResults() {
  shownError_ = PresentSinusoidFit(SelectionStart, SelectionEnd);
  page_.RelativeError->setText(FormatError(shownError_));
  if (page_.StringGrid1->rowCount() != ComponentCount + 1) ResetComponentRows(page_.StringGrid1, ComponentCount + 1, false);
  FillSinusoidComponentRows(page_.StringGrid1);
  if (autoScale_->isChecked()) state_.spectrumChart.SetRanges(-0.5, -100, 0.5, 0);
  RecomputeSpectrumSteps();
  Repaint();
}

void SpectrumView::FinishRun(const SpectrumRunReport& report, int kind) {
  QTableWidget* grid = page_.StringGrid1;
  if (kind == result_kind::kSinusoidFit) {
    ShowSinusoidResults();
  } else {
    if (kind == result_kind::kProny || kind == result_kind::kPronyModified) {
      ResetComponentRows(grid, ComponentCount, true);
      SpreadComponentColumns(grid, kind);
    }
    FillSpectrumComponentRows(grid, TimeBase.TimeStep());
    if (autoScale_->isChecked()) {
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
  if (fitRunning_ || !rowMarking_) return;
  ToggleRowMark(page_.StringGrid1, row);
  page_.StringGrid1->viewport()->update();
  page_.RelativeError->setText(FormatError(SynthesiseUnmarkedModel(page_.StringGrid1, SelectionStart, SelectionEnd)));
  page_.PaintBox2->Invalidate();
  page_.PaintBox4->Invalidate();
}

}  // namespace vorenta
