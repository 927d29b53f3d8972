/*
 * Runs the program: shows the main window maximised and runs the event loop, reporting any
 * exception's text through the platform and exiting with 1.
 */
#include <exception>

#include "ui/window/application.h"
#include "ui/services/error_display.h"
#include "ui/window/main_window.h"
#include "ui/services/qt_platform.h"

int main(int argc, char** argv) {
  vorenta::VorentaApplication application(argc, argv);
  // Declared before the try block so that it is still alive in the catch handler, which reports
  // the error through it.
  vorenta::QtPlatform platform;
  application.SetPlatform(&platform);
  try {
    vorenta::TForm1 mainWindow(platform);
    mainWindow.showMaximized();
    return vorenta::VorentaApplication::exec();
  } catch (...) {
    platform.ShowMessage(nullptr, vorenta::ExceptionText(std::current_exception()));
    return 1;
  }
}
