#pragma once
// The Pro editor's process-wide settings and the settings file "Config.xml"
// they are read from (kept by SettingsFile, shared with the launcher and the
// Basic editor, which have their own UIAction); also a few file and browser
// helpers. The skin operations (skinPath, loadSkinXml, registerComponent,
// getComponentFromForm ...) are the shared UISkinAction's, which this class
// derives from. Every member is used on the main thread only; nothing is
// locked. A few values live in the user defaults (QSettings of the
// application).
#include "SettingsFile.h"
#include "UIActionShared.h"
#include "UISkinAction.h"
#include "WindowEventFilter.h"

#include <QDomDocument>
#include <QByteArray>
#include <QDomElement>
#include <QString>

class UIAction : public UISkinAction {
public:
    // Settings filled once at start by readInfoFromXml().
    static inline QString kDefOutputPath;     // default output folder
    static inline QByteArray kOutputPathBM;   // its bookmark; always empty here
    static inline QString kDefInputPath;      // default input folder
    static inline QString photoOutputPath;    // snapshot folder
    static inline QString photoOutputFormat;  // snapshot image format, "jpg"
    static inline bool isAutoUpdates = false;
    static inline QString kProfileName;       // last chosen output profile
    static inline QString kVideoImagePath;    // scratch folder for images ("/tmp/Reelshift/Images", see ScratchFolder)
    static inline QString kProductName;       // display name in the menu titles
    // Set while the export dialogs are modal: the main window ("winMain")
    // then ignores all input. The flag itself lives with the skinned
    // windows' event filter, which every application links.
    static inline bool &unSendMainFormEvent = WindowEventFilter::unSendMainFormEvent();

    // The settings file (see SettingsFile).
    static QDomDocument readConfigXml() { return SettingsFile::readConfigXml(); }
    static QDomDocument readAppConfigXml() { return SettingsFile::readAppConfigXml(); }
    static bool restoreConfigXml() { return SettingsFile::restoreConfigXml(); }
    static bool saveConfigXml(const QDomDocument &document) { return SettingsFile::saveConfigXml(document); }
    static QString getNodeValue(const QDomElement &element, const QString &nodeName)
    {
        return SettingsFile::getNodeValue(element, nodeName);
    }
    static QString configPath() { return SettingsFile::configPath(); }
    static QString bundleConfigPath() { return SettingsFile::bundleConfigPath(); }
    static void setResourceFolder(const QString &folder) { SettingsFile::setResourceFolder(folder); }
    static QString resourceFolder() { return SettingsFile::resourceFolder(); }

    // Fills kProductName from the product information beside the executable
    // ("" without one), then the settings and the user-defaults values from
    // the user copy.
    static void readInfoFromXml(int unused = 0);
    // Writes the output folder, the snapshot format and folder and the update
    // choice into the user copy and saves it.
    static void saveInfoToXml(int unused = 0);
    static void setKDefOutputPath(const QString &path) { kDefOutputPath = path; }
    static void setKDefInputPath(const QString &path) { kDefInputPath = path; }

    // The file helpers and default folders every UIAction shares.
    static void creatOutputDirectory(const QString &path) { UIActionShared::creatOutputDirectory(path); }
    static bool openOutputPath(const QString &path) { return UIActionShared::openOutputPath(path); }
    static bool openOnePage(const char *address) { return UIActionShared::openOnePage(address); }
    static qint64 getFileSize(const QString &path) { return UIActionShared::getFileSize(path); }
    static QString defaultOutputPath() { return UIActionShared::defaultOutputPath(); }
    static QString defaultPhotoOutputPath() { return UIActionShared::defaultPhotoOutputPath(); }
    static QString defaultInputPath() { return UIActionShared::defaultInputPath(); }
};
