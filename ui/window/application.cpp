/*
 * Catches any exception that escapes an event handler, turns it into text and shows it through the
 * platform, or through the engine's message sink until a platform is set.
 */
#include "ui/window/application.h"

#include "core/message_sink.h"
#include "ui/services/error_display.h"
#include "ui/services/platform.h"

namespace vorenta {

VorentaApplication::VorentaApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Vorenta");
  setApplicationDisplayName("Vorenta");
}

bool VorentaApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QString text = ExceptionText(std::current_exception());
    if (platform_ != nullptr) {
      platform_->ShowMessage(activeWindow(), text);
    } else {
      ShowMessage(text.toStdString());
    }
    // Reports the event as handled, so the event loop carries on after the message.
    return true;
  }
}

}  // namespace vorenta
