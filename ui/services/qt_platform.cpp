/*
 * Implements the platform services with Qt widgets and a single application-wide event filter. The
 * filter watches key events to record which Control key is down and to track Caps Lock by counting
 * presses. It also watches mouse moves to push the cursor back into the confinement rectangle. The
 * key queries combine that record with Qt's current modifier state, and dialogs and message boxes
 * run modally through exec().
 */
#include "ui/services/qt_platform.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>

#include "ui/services/file_dialogs.h"

namespace vorenta {

namespace {

// X11 keysyms of the two Control keys; other platforms report Control
// without a side, which counts as the left key.
constexpr quint32 kLeftControlKeysym = 0xffe3;
constexpr quint32 kRightControlKeysym = 0xffe4;

}  // namespace

// Filtering at the application level lets the key and mouse events of every widget reach
// eventFilter.
QtPlatform::QtPlatform() { qApp->installEventFilter(this); }

QtPlatform::~QtPlatform() {
  // The application object may already be gone when this is destroyed.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, "Vorenta", text, QMessageBox::Ok, parent);
  box->setDefaultButton(QMessageBox::Ok);
  return box;
}

void QtPlatform::ShowMessage(QWidget* parent, const QString& text) { MakeMessageBox(parent, text)->exec(); }

bool QtPlatform::RunModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

QString QtPlatform::ChooseOpenFile(QWidget* parent, const OpenFileRequest& request) {
  OpenFileDialog dialog(parent, request);
  // A cancelled dialog and an empty selection both give an empty name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtPlatform::ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) {
  QFileDialog dialog(parent);
  ConfigureSaveDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void QtPlatform::SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void QtPlatform::SetClipboardImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

bool QtPlatform::IsLeftControlDown() const {
  const bool control = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  // When Control is down but no side is recorded, the press counts as the left key.
  return control && (leftControl_ || !rightControl_);
}

bool QtPlatform::IsRightControlDown() const {
  const bool control = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  return control && rightControl_;
}

bool QtPlatform::IsCapsLockOn() const { return capsLock_; }

void QtPlatform::ConfineCursor(const QRect& globalRect) {
  confinement_ = globalRect;
  confined_ = true;
}

void QtPlatform::ReleaseCursor() { confined_ = false; }

void QtPlatform::BringForward(QWidget* window) {
  if (window == nullptr) return;
  window->raise();
  window->activateWindow();
}

bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool down = type == QEvent::KeyPress;
    if (key->key() == Qt::Key_Control) {
      // Only the keysym identifies the right key; any other Control event updates the left key,
      // except a side-less one while the right key is held.
      if (key->nativeVirtualKey() == kRightControlKeysym) {
        rightControl_ = down;
      } else if (key->nativeVirtualKey() == kLeftControlKeysym || !rightControl_) {
        leftControl_ = down;
      }
    }
    // An unhandled key event reaches this filter once for every widget it
    // propagates through; one press toggles once.
    const bool capsPress = key->key() == Qt::Key_CapsLock && down && !key->isAutoRepeat();
    // Caps Lock is tracked only from the presses seen here, not read from the keyboard;
    // remembering the last event pointer limits the toggle to one per press.
    if (capsPress && event != capsPressSeen_) capsLock_ = !capsLock_;
    capsPressSeen_ = capsPress ? event : nullptr;
  } else if (type == QEvent::MouseMove && confined_) {
    // Confinement is applied after the fact: on each mouse move, the cursor is put back on the
    // nearest point of the rectangle, whose right and bottom edges are inclusive.
    const QPoint position = QCursor::pos();
    const QPoint limited(std::clamp(position.x(), confinement_.left(), confinement_.right()),
                         std::clamp(position.y(), confinement_.top(), confinement_.bottom()));
    if (limited != position) QCursor::setPos(limited);
  }
  // Events are passed on and never consumed.
  return QObject::eventFilter(watched, event);
}

}  // namespace vorenta
