#pragma once
// The Basic editor's process-wide settings and their settings file
// "Config.xml": read once at start, written once at quit; the options dialog
// and the main window change them in memory between the two. The file
// helpers and the settings file's handling are the ones every application
// shares (UIActionShared, SettingsFile). Main thread only.
#include "SettingsFile.h"
#include "UIActionShared.h"

#include <QImage>
#include <QString>

#include <memory>

class NodeInfo;
class QObject;
class QSlider;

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
    // The slider's maximum := the total time (whole seconds) of the node at
    // the selected row of the main window's file tree, found through the
    // registry; nothing changes without a tree, a selection or a trim record.
    static void setProgressMaxValue(QSlider *slider);

    // Creates the folder with every missing parent unless a folder is
    // there; failure is not reported (the caller's next step fails).
    static void creatOutputDirectory(const QString &path);
    // Creates the folder (with its parents), then shows it in the desktop's
    // file browser through the desktop's URL handler, never a shell.
    static bool openOutputPath(const QString &path);
    // "hh:mm:ss" of whole seconds (negative counts as 0).
    static QString timeFormatBySecond(int seconds);
    // Whole seconds of a typed time: "hh:mm:ss", "mm:ss" or plain seconds
    // (blanks around it ignored; minutes and seconds below 60 after a
    // colon); -1 for anything else.
    static int secondsOfTimeText(const QString &text);
    // Removes leading and trailing white space of a zero-terminated buffer
    // in place; answers the buffer, or null when nothing is left (null,
    // empty or white space only).
    static char *trim(char *text);

    // Snapshots: the path "<folder>/<index, five digits>.<format>" of the
    // first index from `index` on whose name nothing has yet, not even a link
    // (a snapshot never replaces a file); `index` is moved to it.
    static QString nextPhotoPath(const QString &folder, int &index, const QString &format);
    // The picture type of a photo format: "png" 4, "jpg" 3, anything else 1 (BMP).
    static int photoTypeForFormat(const QString &format);

    // The edit panels (defined with the main window, library cutbasicwindow).
    // After a selection change: the node's profile and zoom selected, every
    // panel filled, the properties table refreshed; nothing without a
    // selected row.
    static void outlineViewSelectionDidChange();
    // Fills crop, colour and effect, and trim panels from the selected node.
    static void refreshEditWindow();
    // Copies colour, crop margins, zoom and trim points into the node.
    static void saveEditToNodeInfoFile(const std::shared_ptr<NodeInfo> &node);
    // The four player buttons enabled by the player state.
    static void refreshCurrentWindowButton();
    static void setButtonStatue(QObject *btPlay, QObject *btPause, QObject *btStop, QObject *btPhoto);
    // The skin's picture "<skin>/<style>/form/<name>.png", null when unreadable.
    static QImage getFormImageByComponentName(const QString &name);
    // The node at the selected row of the main window's file tree (found
    // through the registry); null without a tree, rows or a selection.
    static NodeInfo *selectedNode();

    // The properties table's rows: each operation sets one row's text from
    // its control in the form "winKstMain" or from the selected file
    // (source, output name, flips, rotation); the caller reloads the table.
    // A row whose control is missing keeps its text.
    static void refreshPropertiesSource();
    static void refreshPropertiesFileName();
    static void refreshPropertiesStartTime();
    static void refreshPropertiesEndTime();
    static void refreshPropertiesBrightness();
    static void refreshPropertiesConstrasts();
    static void refreshPropertiesSaturation();
    static void refreshPropertiesSpecialEffect();
    static void refreshPropertiesCropTop();
    static void refreshPropertiesCropBottom();
    static void refreshPropertiesCropLeft();
    static void refreshPropertiesCropRight();
    static void refreshPropertiesZoom();
    static void refreshPropertiesVerticalFlip();
    static void refreshPropertiesHorizontalFlip();
    static void refreshPropertiesRotateAngle();
    // Every row above, in row order.
    static void refreshPropertiesFromComponent();
};
