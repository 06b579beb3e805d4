#pragma once
// The skin half of UIAction, shared by the launcher and both editors: the
// skin table (one SkinFileInfo per description file of the skin folder, in
// UIInfoDB under "appXMLSkinInfo"), the current style and its image folder,
// the three sprite sheets of the form applied last, the component registry
// (UIComponentDB) by form and component name, and the skin's notifications.
//
// The Pro editor's UIAction derives from this class, so its skin operations
// are UIAction's (UIAction::skinPath, UIAction::loadSkinXml() ...); the
// Basic editor and the launcher, each with a UIAction of its own, reach the
// same operations through LoadSkinAction (loadSkinXml(folder),
// registerComponent, getComponentFromForm, loadFormXmlInfo). Form skinning
// itself is LoadSkinAction's.
//
// Process-wide state, not locked: main thread only.
#include "InfoTable.h"
#include "vrxSkinXmlRead.h"

#include <QImage>
#include <QString>

class QObject;
class QWidget;

// The distributed notification of a skin change; its object is the name of
// the form to skin again. Nothing of the suite posts it.
inline const QString kVRXSkinChangeNotification = QStringLiteral("VRXKSTRLUNAROMARQUELLCHANGESHIN");
// The Pro editor's announcement of its skin folder; object "<skinPath>/<skinStylePath>/".
inline const QString kVRXSetAppSkinPathNotification = QStringLiteral("VRXSETAPPSKINPATH");
// The local notification after which dialogs skin themselves again.
inline const QString VRXSkinDidChange = QStringLiteral("skinDidChange");
// Name of the skin table in UIInfoDB.
inline const QString kAppXMLSkinInfo = QStringLiteral("appXMLSkinInfo");
// The style used when the current one is not in the skin table.
inline const QString kDefaultSkinStyle = QStringLiteral("default");

// An entry of the skin table: one parsed description file, found by its
// style's name.
class SkinStyleInfo : public VRXInfo {
public:
    explicit SkinStyleInfo(SkinFileInfoPtr file) : file_(std::move(file)) {}
    const SkinFileInfoPtr &file() const { return file_; }
    QString getKey() const override { return file_->getKey(); }

private:
    SkinFileInfoPtr file_;
};

class UISkinAction {
public:
    // The skin folder, the current style's name and its image folder (the
    // sheets lie in skinPath/skinStylePath).
    static inline QString skinPath;
    static inline QString skinStyle;
    static inline QString skinStylePath;
    // The sheets of the form applied last: its own (imagetype 1), the
    // language sheet "I18n_en_us.png" (2) and the shared "publicImage.png"
    // (3), kept premultiplied.
    static inline QImage mainImage;
    static inline QImage langImage;
    static inline QImage publicImage;

    // (Re)builds the skin table from the folder "skin" of the resource folder
    // (SettingsFile::resourceFolder()).
    static void loadSkinXml();
    // The same from any skin folder (the Basic editor's and the launcher's
    // form). skinPath becomes the folder. A folder without description files
    // changes nothing more. Files that do not read are logged and skipped.
    // The style stays when the table has it, else "default" is taken; when
    // neither is there, skinStylePath is emptied and forms change nothing
    // but their sheets.
    static void loadSkinXml(const QString &skinFolder);
    // Loads the skin table again from skinPath (a skin change), or from the
    // resource folder's "skin" before any load.
    static void reloadSkinXml();
    // The current style, or null.
    static SkinFileInfoPtr currentStyle();
    // The current style's form of that name, or null.
    static SkinFormInfoPtr currentForm(const QString &formName);

    // The UIInfoDB table of that name (a combo box's items, the skin
    // table), or null.
    static InfoTablePtr getComponentInfoTablebyComponentName(const QString &name);
    // Adds the control to the form's table under the name it bears now;
    // every call adds an entry. Entries hold the control weakly.
    static void registerComponent(const QString &formName, QObject *component);
    // The live control registered in the form under that name, or null.
    static QObject *getComponentFromForm(const QString &formName, const QString &componentName);

    // Height of a skinned window's title bar, in points.
    static float titleBarHeight();
    // The picture skinPath/<skinStylePath>/form/<name>.png, or a null image.
    static QImage getFormImageByComponentName(const QString &name);
    // Gives the window and the view a clear background.
    static void setClearBG(QWidget *window, QWidget *view);
    // Posts "VRXSETAPPSKINPATH" with the object "<skinPath>/<skinStylePath>/".
    static void announceSkinPath();
};
