#pragma once
// The Basic editor's process-wide settings and their settings file
// "Config.xml": read once at start, written once at quit; the options dialog
// and the main window change them in memory between the two. The file
// helpers and the settings file's handling are the ones every application
// shares (UIActionShared, SettingsFile). Main thread only.
#include "SettingsFile.h"
#include "UIActionShared.h"

#include <QString>

class QObject;

// The settings file's operations (readConfigXml, saveConfigXml, getNodeValue
// ...) and the file helpers (creatOutputDirectory, getFileSize ...) are
// inherited from the shared classes.
class UIAction : public SettingsFile, public UIActionShared {
public:
    static inline QString kDefOutputPath;     // default output folder
    static inline QString photoOutputPath;    // snapshot folder
    static inline QString photoOutputFormat;  // "jpg", "bmp" or "png"
    static inline QString kProfileName;       // the output profile picked last
    static inline bool isAutoUpdates = false;
    static inline QString sysTmpPath;         // "Reelshift" in the private temporary folder
    static inline QString kVideoImagePath;    // its "Images": the probes' thumbnails
    static inline int kImageIndex = 0;        // number of the next snapshot

    // The text of the first child of that name without white space and line
    // breaks at both ends; "" when there is none.
    static QString getNodeValue(const QDomElement &element, const QString &nodeName)
    {
        return SettingsFile::getNodeValue(element, nodeName).trimmed();
    }

    // Start-up: the bundle's product values into the user defaults, the
    // snapshot number, the temporary folders and the five user settings
    // (each missing or empty one takes its default).
    static void readInfoFromXml(int unused = 0);
    // Quit: the five user settings into the user copy (elements made where
    // missing); everything else stays as read.
    static void saveInfoToXml(int unused = 0);

    // "Reelshift" in this user's private temporary folder and its "Images",
    // made with mode 0700 (never through a symbolic link; a folder of the
    // user's own there has its rights narrowed); "" for each that cannot be.
    static void prepareTemporaryFolders();

    // The component registry: adds the control to the form's table under
    // the name it bears now; finds a live control by form and name (null
    // when either is unknown or the control is gone).
    static void registerComponent(const QString &formName, QObject *component);
    static QObject *getComponentFromForm(const QString &formName, const QString &componentName);
};
