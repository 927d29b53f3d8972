/*
 * A busy flag whose changes are announced by Changed; Scope sets it for its lifetime, and Refuse
 * reports it to the user.
 */
#include "ui/services/busy_state.h"

#include "ui/services/platform.h"

namespace vorenta {

bool BusyState::Refuse(Platform& platform, QWidget* parent) const {
  if (!busy_) return false;
  platform.ShowMessage(parent, kBusyRefusal);
  return true;
}

void BusyState::Set(bool busy) {
  // Changed fires only on a real change.
  if (busy_ == busy) return;
  busy_ = busy;
  Q_EMIT Changed(busy);
}

BusyState::Scope::Scope(BusyState& state) : state_(state) { state_.Set(true); }

BusyState::Scope::~Scope() { state_.Set(false); }

}  // namespace vorenta
