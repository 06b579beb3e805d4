#pragma once
// The process-wide settings of an application and the settings file
// "Config.xml" they are read from; also a few file and browser helpers.
// Every member is used on the main thread only; nothing is locked.
//
// The user copy of "Config.xml" lives in the application's private data
// folder (QStandardPaths::AppDataLocation, created when missing) and is
// repaired from the bundle copy in the bundle's "Resources" folder whenever
// it is missing or cannot be parsed. A few values live in the user defaults
// (QSettings of the application).
#include <QDomDocument>
#include <QDomElement>
#include <QString>

class UIAction {
public:
    // Settings filled once at start by readInfoFromXml().
    static inline QString kDefOutputPath;     // default output folder
    static inline QString kDefInputPath;      // default input folder
    static inline QString photoOutputPath;    // snapshot folder
    static inline QString photoOutputFormat;  // snapshot image format, "jpg"
    static inline bool isAutoUpdates = false;
    static inline QString kProfileName;       // last chosen output profile
    static inline QString kVideoImagePath;    // fixed scratch folder for images
    static inline QString kProductName;       // display name in the menu titles

    // The parsed user copy, repaired first when needed; a null document when
    // not even the bundle copy parses.
    static QDomDocument readConfigXml();
    // The parsed bundle copy, or a null document.
    static QDomDocument readAppConfigXml();
    // Replaces the user copy by the bundle copy; errors are ignored.
    static void restoreConfigXml();
    // Writes the document pretty-printed and atomically to the user copy.
    static bool saveConfigXml(const QDomDocument &document);
    // The text of the first child element of that name, "" when none.
    static QString getNodeValue(const QDomElement &element, const QString &nodeName);

    // Fills the settings and the user-defaults values from the user copy.
    static void readInfoFromXml(int unused = 0);
    // Writes the output folder, the snapshot format and folder and the update
    // choice into the user copy and saves it.
    static void saveInfoToXml(int unused = 0);
    static void setKDefOutputPath(const QString &path) { kDefOutputPath = path; }
    static void setKDefInputPath(const QString &path) { kDefInputPath = path; }

    // Creates the folder (one level) unless a folder is there; errors ignored.
    static void creatOutputDirectory(const QString &path);
    // Creates the folder, then shows it in the desktop's file browser. The
    // path is handed over as a file URL, never through a shell.
    static bool openOutputPath(const QString &path);
    // Opens an address (UTF-8) with the desktop's handler for it.
    static bool openOnePage(const char *address);
    // The file's size in whole KiB, following a symbolic link; 0 when unreadable.
    static qint64 getFileSize(const QString &path);

    // Where the two copies are.
    static QString configPath();
    static QString bundleConfigPath();
    // The bundle's resource folder; by default "Resources" beside the executable.
    static void setResourceFolder(const QString &folder);
    static QString resourceFolder();

    // The defaults of the settings (the desktop's videos, music and pictures
    // folders stand for the user's Movies, Music and Pictures folders).
    static QString defaultOutputPath();
    static QString defaultPhotoOutputPath();
    static QString defaultInputPath();
};
