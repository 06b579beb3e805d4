#pragma once
// The launcher's own UIAction: its settings reader, its skin loader, the
// skin's pictures by name and opening a web page. Built on the settings-file
// helpers the three applications share (SettingsFile); the launcher links
// no editor's UIAction. Main thread only; nothing is locked.
#include <QImage>
#include <QString>

class UIAction {
public:
    // From the settings file: "autoCheckForUpdates" is "Yes".
    static inline bool isAutoUpdates = false;
    // The product's display name, from the product information record.
    static inline QString kProductName;
    // The skin folder and, inside it, the current style's image folder.
    static inline QString skinPath;
    static inline QString skinStylePath;

    // Fills kProductName from the product information beside the
    // executable ("" without one); reads the user's "Config.xml" (repaired
    // from the bundle's copy when needed): with a "product" element, stores
    // the bundle copy's product name, build version and date in the user
    // defaults "appName", "buildver", "builddate"; with a "user" element,
    // sets isAutoUpdates. The argument is not used.
    static void readInfoFromXml(int unused = 0);
    // Loads the skin table of the bundle's resource folder "skin" (the
    // forms' skin, LoadSkinAction) and sets skinPath and skinStylePath.
    static void loadSkinXml();
    // The picture "<skinPath>/<skinStylePath>/form/<name>.png"; null when
    // there is none.
    static QImage getFormImageByComponentName(const QString &name);
    // Opens an address (UTF-8) with the desktop's handler, never a shell.
    static bool openOnePage(const char *address);

    // The bundle's resource folder ("Resources" beside the executable).
    static QString resourceFolder();
};
