/*
 * Turns any exception into display text, and runs handlers so that an exception escaping them
 * becomes a message box instead.
 */
#include "ui/services/error_display.h"

#include <QString>
#include <new>

#include "core/messages.h"
#include "ui/services/platform.h"

namespace vorenta {

QString ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QString::fromUtf8(kOutOfMemoryMessage);
  } catch (const std::exception& exception) {
    return QString::fromUtf8(exception.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

bool RunGuarded(Platform& platform, QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    platform.ShowMessage(parent, ExceptionText(std::current_exception()));
    return false;
  }
}

}  // namespace vorenta
