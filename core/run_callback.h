#pragma once
// How a long engine run reports its progress and learns whether to go on.
// The caller registers one RunCallback with the run (SpectrumRunRequest's
// Callback, FTA's Callback); the run calls it at its report points, on the
// thread the run works on, and obeys the answer. A callback that is told
// to stop from another thread must make that request thread-safe itself.

namespace vorenta {

// How far an iterative fit has come.
struct FitProgress {
  int Pass = 1;                  // the pass under way (or just ended), from 1
  long long ObjectiveCalls = 0;  // objective evaluations of the run so far
  double BestError = 0;          // smallest relative error met in the run so far
  // False for the reports from inside a pass (one per objective
  // evaluation); true for the one report after each pass, made once the
  // pass's results are presented.
  bool PassEnded = false;
  // With PassEnded: the pass was abandoned, so it found nothing and is no
  // completed pass.
  bool PassAbandoned = false;
};

// How far a moving-window run has come; reported whenever the permille changes.
struct WindowProgress {
  int Permille = 0;      // 0 .. 1000
  double Elapsed = 0;    // days
  double Remaining = 0;  // days
};

enum class RunAnswer {
  kContinue,
  // End once the step under way is complete, keeping what the run did. A
  // fit asked inside a pass finishes that pass; asked after a pass it ends.
  // A moving-window run leaves before its next window and can be
  // continued later (a pause).
  kStop,
  // Drop the step under way. A fit abandons the pass under way (it counts
  // as no improvement; the report after it follows as usual, and its answer
  // decides whether the fit goes on). A moving-window run leaves before its
  // next window for good.
  kAbandon,
};

class RunCallback {
 public:
  virtual ~RunCallback() = default;

  virtual RunAnswer OnFitProgress(const FitProgress& /*progress*/) { return RunAnswer::kContinue; }
  virtual RunAnswer OnWindowProgress(const WindowProgress& /*progress*/) { return RunAnswer::kContinue; }
};

}  // namespace vorenta
