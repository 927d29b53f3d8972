#pragma once
// The file dialogs of the production platform and their rules, apart from
// QtPlatform so that tests can check them without running a dialog:
// "all files" matches every file (also files without an extension), and
// the default extension applies only when the name typed does not exist as
// typed.

#include <QFileDialog>

#include "ui/services/platform.h"

namespace vorenta {

// `filter` for this platform: a "*.*" pattern, which would hide every file
// without a dot here, becomes "*".
QString PlatformNameFilter(const QString& filter);

// The file a typed name stands for: the name itself when it exists,
// otherwise the name with "." + `defaultSuffix` when that exists and the
// name has no extension, otherwise the name unchanged (the dialog then
// reports it missing).
QString ResolveTypedName(const QString& typed, const QString& defaultSuffix);

// The open-file dialog: an existing file, the request's filters (the first
// selected) and start folder, and the typed-name rule above.
class OpenFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  OpenFileDialog(QWidget* parent, const OpenFileRequest& request);

  void accept() override;

 private:
  QString defaultSuffix_;
};

// The save dialog: any file name, the request's start folder, proposed name
// and default suffix; overwriting is confirmed.
void ConfigureSaveDialog(QFileDialog& dialog, const SaveFileRequest& request);

}  // namespace vorenta
