/*
 * Keeps one folder path under a fixed key in the per-user settings: RememberFolderOf stores a
 * file's absolute folder, and LastUsedFolder reads it back, empty when unset.
 */
#include "ui/recent_folder.h"

#include <QFileInfo>
#include <QSettings>

namespace vorenta {

namespace {

const char kKey[] = "Dialogs/LastFolder";

QSettings UserSettings() { return QSettings(QSettings::UserScope, "Vorenta", "Vorenta"); }

}  // namespace

QString LastUsedFolder() { return UserSettings().value(kKey).toString(); }

void RememberFolderOf(const QString& filePath) {
  UserSettings().setValue(kKey, QFileInfo(filePath).absolutePath());
}

}  // namespace vorenta
