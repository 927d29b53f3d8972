#pragma once
// The folder of the file last chosen in an open or save dialog, kept between
// sessions in the user's settings (QSettings, organisation and application
// "Vorenta"), so that both dialogs start where the user worked last.

#include <QString>

class QWidget;

namespace vorenta {

class Platform;

// The folder remembered last; empty before the first choice.
QString LastUsedFolder();

// Remembers the folder that `filePath` lies in.
void RememberFolderOf(const QString& filePath);

// Asks for a file to save, starting in the folder used last and offering
// `proposedName`; remembers the folder chosen. Empty when cancelled.
QString ChooseSaveFileInLastFolder(Platform& platform, QWidget* parent, const QString& suffix,
                                   const QString& proposedName);

}  // namespace vorenta
