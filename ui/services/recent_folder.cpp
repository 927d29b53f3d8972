/*
 * Keeps one user setting, the absolute folder of the file chosen last, and wraps the save dialog
 * so that it opens there and records a new folder only after the caller's write has returned.
 */
#include "ui/services/recent_folder.h"

#include <QFileInfo>
#include <QSettings>

#include "ui/services/platform.h"

namespace vorenta {

namespace {

const char kKey[] = "Dialogs/LastFolder";

QSettings UserSettings() { return QSettings(QSettings::UserScope, "Vorenta", "Vorenta"); }

}  // namespace

QString LastUsedFolder() { return UserSettings().value(kKey).toString(); }

void RememberFolderOf(const QString& filePath) {
  // absolutePath drops the file name, so a chosen "D:/work/a.csv" stores "D:/work".
  UserSettings().setValue(kKey, QFileInfo(filePath).absolutePath());
}

void SaveInLastFolder(Platform& platform, QWidget* parent, const QString& suffix, const QString& proposedName,
                      const std::function<void(const QString& path)>& write) {
  const QString path = platform.ChooseSaveFile(parent, SaveFileRequest{suffix, LastUsedFolder(), proposedName});
  if (path.isEmpty()) return;
  write(path);
  RememberFolderOf(path);
}

}  // namespace vorenta
