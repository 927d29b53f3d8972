#pragma once
// The production Platform: Qt's dialogs and clipboard. Qt reports Control as
// one modifier, so the left and right keys are told apart from the native key
// codes of the key events this object watches application-wide; Caps Lock is
// followed the same way. Cursor confinement pulls the cursor back inside the
// rectangle on every mouse move.

#include <QMessageBox>
#include <QObject>
#include <memory>

#include "ui/services/platform.h"

namespace vorenta {

// The box ShowMessage runs: titled "Vorenta", `text`, an OK button and the
// warning icon (every message the program shows reports a refusal or a
// failure).
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text);

class QtPlatform : public QObject, public Platform {
  Q_OBJECT

 public:
  // Installs the key and mouse watcher on the running QApplication.
  QtPlatform();
  ~QtPlatform() override;

  void ShowMessage(QWidget* parent, const QString& text) override;
  bool RunModal(QDialog& dialog) override;
  QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request) override;
  QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;
  void SetClipboardText(const QString& text) override;
  void SetClipboardImage(const QImage& image) override;
  bool IsLeftControlDown() const override;
  bool IsRightControlDown() const override;
  bool IsCapsLockOn() const override;
  void ConfineCursor(const QRect& globalRect) override;
  void ReleaseCursor() override;
  void BringForward(QWidget* window) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool leftControl_ = false;
  bool rightControl_ = false;
  bool capsLock_ = false;
  // The Caps Lock press being propagated, compared by identity only.
  const QEvent* capsPressSeen_ = nullptr;
  bool confined_ = false;
  QRect confinement_;
};

}  // namespace vorenta
