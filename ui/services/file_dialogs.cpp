/*
 * Applies the file-name rules to Qt's non-native file dialogs: filters are adapted, a typed name
 * without an extension may gain the default suffix when the open dialog accepts, and the save
 * dialog is configured from a request.
 */
#include "ui/services/file_dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vorenta {

QString PlatformNameFilter(const QString& filter) {
  QString adapted = filter;
  // A "*.*" pattern standing alone, after the start, a space, "(" or ";" and before a space, ")",
  // ";" or the end, keeps its leading character and becomes "*"; e.g. "All files (*.*)" becomes
  // "All files (*)".
  adapted.replace(QRegularExpression(R"((^|[\s(;])\*\.\*(?=[\s);]|$))"), R"(\1*)");
  return adapted;
}

QString ResolveTypedName(const QString& typed, const QString& defaultSuffix) {
  if (typed.isEmpty() || QFileInfo::exists(typed)) return typed;
  const QString withSuffix = typed + "." + defaultSuffix;
  // Example: "data" with suffix "txt" becomes "data.txt" only if that file exists; "data.csv" is
  // never changed.
  if (!defaultSuffix.isEmpty() && QFileInfo(typed).suffix().isEmpty() && QFileInfo(withSuffix).isFile()) {
    return withSuffix;
  }
  return typed;
}

OpenFileDialog::OpenFileDialog(QWidget* parent, const OpenFileRequest& request)
    : QFileDialog(parent), defaultSuffix_(request.defaultSuffix) {
  // Qt's own dialog, so that the rules below hold on every desktop.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilter(PlatformNameFilter(request.filter));
  if (!request.startFolder.isEmpty()) setDirectory(request.startFolder);
}

void OpenFileDialog::accept() {
  const QStringList typed = selectedFiles();
  if (typed.size() == 1) {
    const QString resolved = ResolveTypedName(typed.front(), defaultSuffix_);
    // The selection is swapped before the base accept, so the dialog checks and returns the
    // resolved name.
    if (resolved != typed.front()) selectFile(resolved);
  }
  QFileDialog::accept();
}

void ConfigureSaveDialog(QFileDialog& dialog, const SaveFileRequest& request) {
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.startFolder.isEmpty()) dialog.setDirectory(request.startFolder);
  if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
}

}  // namespace vorenta
