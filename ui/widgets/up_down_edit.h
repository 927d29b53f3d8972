#pragma once
// A number field whose up/down arrows stop at a narrower range than the
// numbers that may be typed into it: each method clamps what it reads, so a
// typed order beyond the arrows' limit is the user's to choose.

#include <QSpinBox>

namespace vorenta {

class UpDownEdit : public QSpinBox {
 public:
  // Typed values may lie anywhere in 0 .. 999999; the arrows move within
  // arrowLow .. arrowHigh.
  UpDownEdit(int arrowLow, int arrowHigh, QWidget* parent);

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int arrowLow_;
  int arrowHigh_;
};

}  // namespace vorenta
