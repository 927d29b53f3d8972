#pragma once
// The folder of the file last chosen in an open or save dialog, kept between
// sessions in the user's settings (QSettings, organisation and application
// "Vorenta"), so that both dialogs start where the user worked last.

#include <QString>
#include <functional>

class QWidget;

namespace vorenta {

class Platform;

// The folder remembered last; empty before the first choice.
QString LastUsedFolder();

// Remembers the folder that `filePath` lies in.
void RememberFolderOf(const QString& filePath);

// Asks for a file to save, starting in the folder used last and offering
// `proposedName`, and hands the name to `write`. The folder is remembered
// only once `write` returned: a folder that refused the file would otherwise
// be where every later dialog starts. Cancelling writes nothing.
void SaveInLastFolder(Platform& platform, QWidget* parent, const QString& suffix, const QString& proposedName,
                      const std::function<void(const QString& path)>& write);

}  // namespace vorenta
