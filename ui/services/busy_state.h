#pragma once
// Whether a long computation is letting window events run. The fits share
// process-wide state (the signal, the selection, the fit buffers, the
// component table), so while one runs the commands that would change that
// state consult this and refuse; the window also disables their controls.

#include <QObject>
#include <QString>

class QWidget;

namespace vorenta {

class Platform;

class BusyState : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool IsBusy() const { return busy_; }

  // True, after telling the user why, when a computation is running; the
  // caller then does nothing.
  bool Refuse(Platform& platform, QWidget* parent) const;

  // Marks a computation for the scope's lifetime. Not nestable: the callers
  // refuse a second computation first.
  class Scope {
   public:
    explicit Scope(BusyState& state);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    BusyState& state_;
  };

 Q_SIGNALS:
  void Changed(bool busy);

 private:
  void Set(bool busy);

  bool busy_ = false;
};

// The refusal's text. A running time-frequency run shows "Pause", and
// "Stop" only once paused, so the text names both ways.
inline const QString kBusyRefusal = QStringLiteral(
    "A computation is running. Wait until it ends or press \"Stop\" "
    "(on the \"Time-frequency distribution\" tab: \"Pause\", then \"Stop\").");

}  // namespace vorenta
