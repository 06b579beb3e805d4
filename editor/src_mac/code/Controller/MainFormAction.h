#pragma once
// The main window's panel helpers that keep no state of their own. So far:
// the multi-file open panel of the import commands, starting in the folder
// remembered under a user-defaults key and remembering the folder of the
// first chosen file. Called by MainController on the main thread.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class MainFormAction {
public:
    // Runs the open panel over `parent` for files of `types` (extensions
    // without the dot) from `startFolder`: the chosen paths, or none when
    // cancelled.
    using OpenPanel = std::function<QStringList(QWidget *parent, const QString &startFolder, const QStringList &types)>;

    // The chosen files, or none when the panel was cancelled; on a choice
    // the first file's folder is stored under `pathKey`.
    static QStringList openFiles(QWidget *parent, const QStringList &types, const QString &pathKey);
    // The folder the panel starts in for `pathKey`: the remembered one, else
    // the user's Movies folder.
    static QString startFolder(const QString &pathKey);
    // Replaces the panel (tests); an empty one restores it.
    static void setOpenPanel(OpenPanel panel);
};
