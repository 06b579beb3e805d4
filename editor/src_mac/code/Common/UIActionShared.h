#pragma once
// What the applications' own UIAction classes share: the file helpers and
// the default folders of the settings. Each UIAction forwards to these.
// Main thread.
#include <QString>
#include <QtGlobal>

class UIActionShared {
public:
    // Creates the folder (one level) unless a folder is there; errors ignored.
    static void creatOutputDirectory(const QString &path);
    // Creates the folder, then shows it in the desktop's file browser. The
    // path is handed over as a file URL, never through a shell.
    static bool openOutputPath(const QString &path);
    // Opens an address (UTF-8) with the desktop's handler for it.
    static bool openOnePage(const char *address);
    // The file's size in whole KiB, following a symbolic link; 0 when unreadable.
    static qint64 getFileSize(const QString &path);

    // The desktop's videos folder joined with "Kestrava Studio", and its
    // "photo" folder (they stand for the user's Movies folder).
    static QString defaultOutputPath();
    static QString defaultPhotoOutputPath();
    // The desktop's videos folder.
    static QString defaultInputPath();
};
