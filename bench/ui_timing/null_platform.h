#pragma once
// A platform for the timed programs: every dialog is answered with Cancel, so
// nothing waits for a user; messages go to standard error.

#include <QDialog>
#include <cstdio>

#include "ui/services/platform.h"

namespace vorenta::timing {

class NullPlatform : public vorenta::Platform {
 public:
  void ShowMessage(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  bool RunModal(QDialog&) override { return false; }
  QString ChooseOpenFile(QWidget*, const vorenta::OpenFileRequest&) override { return {}; }
  QString ChooseSaveFile(QWidget*, const vorenta::SaveFileRequest&) override { return {}; }
  void SetClipboardText(const QString&) override {}
  void SetClipboardImage(const QImage&) override {}
  bool IsLeftControlDown() const override { return false; }
  bool IsRightControlDown() const override { return false; }
  bool IsCapsLockOn() const override { return false; }
  void ConfineCursor(const QRect&) override {}
  void ReleaseCursor() override {}
  void BringForward(QWidget*) override {}
};

}  // namespace vorenta::timing
