#include "ui/widgets/up_down_edit.h"

#include <algorithm>

namespace vorenta {

namespace {
// Above every method's own limit, and short enough to keep the field narrow.
constexpr int kLargestTyped = 999999;
}  // namespace

UpDownEdit::UpDownEdit(int arrowLow, int arrowHigh, QWidget* parent)
    : QSpinBox(parent), arrowLow_(arrowLow), arrowHigh_(arrowHigh) {
  setRange(0, kLargestTyped);
}

void UpDownEdit::stepBy(int steps) {
  const long long next = static_cast<long long>(value()) + steps;
  setValue(static_cast<int>(std::clamp<long long>(next, arrowLow_, arrowHigh_)));
  selectAll();
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < arrowHigh_) enabled |= StepUpEnabled;
  if (value() > arrowLow_) enabled |= StepDownEnabled;
  return enabled;
}

}  // namespace vorenta
