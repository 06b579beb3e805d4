#pragma once
// Form skinning, shared by the launcher and both editors: applies the skin
// form named like a window to it (frame centred on the screen, title bar,
// then every named control of its content: frame, visibility and the images,
// colours and fonts of its kind), cutting the images out of the form's
// sprite sheets.
//
// A window applies its form so:
//   1. name the window after its form and every control after its component
//      entry (setName), and register them (registerComponent(form, control),
//      the window too, under the form's name);
//   2. load the skin table (UIAction::loadSkinXml() in the Pro editor,
//      LoadSkinAction::loadSkinXml(folder) elsewhere);
//   3. loadFormXmlInfo(window);
//   4. apply it again after a skin change: observeSkinChanges (the main
//      window's controller) re-skins the form a "VRXKSTRLUNAROMARQUELLCHANGESHIN"
//      names; a SkinChangeFollower re-skins a dialog at its next showing
//      after "skinDidChange".
//
// Skin values in the form are in the window's content coordinates,
// top-left based; every image is cut upright. Values that would divide by
// zero or read outside a sheet give transparent areas or keep what the
// control has. Main thread only; the process-wide state is UISkinAction's.
#include "UISkinAction.h"
#include "VRXComponent.h"
#include "VRXText.h"
#include "vrxSkinXmlRead.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

class QObject;
class QWidget;
class VRXButtonBase;
class VRXCustomProgress;
class VRXCustomSlider;
class VRXDescriptionButton;
class VRXImageStepper;
class VRXImageView;
class VRXRadioGroup;
class VRXScrollView;
class VRXTabButton;
class VRXTextField;
class VRXVirtualComboBox;

class LoadSkinAction {
public:
    // The image kinds of a component entry.
    enum ImageKind {
        kNormal = 1,
        kHover = 2,       // also a progress bar's fill
        kPressed = 3,     // pressed or selected
        kComboBody = 4,   // a combo box without its button
        kComboButton = 5, // its button, normal
        kComboButtonHover = 6,
        kComboButtonPressed = 7,
    };
    // Cuts larger than this (either side) are refused: no skin needs them.
    static constexpr int kMaxCutSide = 8192;

    // The registry and the skin table, for the Basic editor and the launcher
    // (the Pro editor reaches them through UIAction).
    static void loadSkinXml(const QString &skinFolder) { UISkinAction::loadSkinXml(skinFolder); }
    static void registerComponent(const QString &formName, QObject *component)
    {
        UISkinAction::registerComponent(formName, component);
    }
    static QObject *getComponentFromForm(const QString &formName, const QString &componentName)
    {
        return UISkinAction::getComponentFromForm(formName, componentName);
    }

    // Applies the window's form (the form named by the window's component
    // name) of the current style: reloads the sheets, sizes and decorates the
    // window from its own entry and skins the controls of its content view.
    // A null window does nothing; a window without a form only has the
    // sheets reloaded.
    static void loadFormXmlInfo(QWidget *window);
    // Applies the form to the controls inside a VRXBox (their entries are in
    // window coordinates); `parentView` holds the box. Anything but a box is
    // left alone.
    static void loadFormBoxSubViewXmlInfo(QWidget *box, QWidget *parentView, const SkinFormInfoPtr &formInfo,
                                          QWidget *window);
    // The image of a kind (1 to 7) cut from the entry's sheet; null for a
    // null entry, another kind or sheet type, an image area under 1 pixel or
    // a cut under 2 pixels wide or high. `isFilpped` changes nothing: every
    // cut draws upright.
    static QImage getFormImageByInfo(const SkinComponentInfo *info, int imageType, bool isFilpped = false);
    static QImage getFormImageByInfo(const SkinComponentInfoPtr &info, int imageType, bool isFilpped = false)
    {
        return getFormImageByInfo(info.get(), imageType, isFilpped);
    }

    // Re-skins a form: reloads the skin table from skinPath and applies the
    // form to the window registered in it under the form's name.
    static void reskinForm(const QString &formName);
    // Re-skins the form named by every "VRXKSTRLUNAROMARQUELLCHANGESHIN"
    // while `context` lives; the observer's id.
    static quint64 observeSkinChanges(const QObject *context);

    // The pieces of the above, for tests and tools.
    // The area of a sheet (top-left based) that an image kind reads, with L =
    // imgLevel (1 side by side, else stacked) and r = roundRight; a null
    // rectangle where the cut gives no image.
    static QRect cutArea(const QRect &imageRect, int imgLevel, int roundRight, int kind);
    // The area of the sheet as an image of the area's size: what lies
    // outside the sheet (all of it for a null sheet) is transparent. Null for
    // an empty area or one larger than kMaxCutSide.
    static QImage cutImage(const QImage &sheet, const QRect &area);
    // Where a window whose entry is `entry` puts its content area on a
    // screen of that size: centred, the entry's size.
    static QRect windowContentRect(const QRectF &entry, const QSize &screen);
    // The frame a control gets from its entry's rectangle (whole numbers
    // within kMaxSkinCoordinate), less `offset`.
    static QRect frameOf(const QRectF &rect, const QPoint &offset = {});
    // Where the content of a VRXBox lies in the window's content: the origins
    // of the box and of the boxes that hold it, added up; (0, 0) for
    // anything but a box.
    static QPoint boxOrigin(const QWidget *box);

    // The control skinning of each kind: each reads the control's own entry
    // of the form (by its component name) and its sub-entries.
    // Text attributes of a title: the font (the title-bar font of 13 points
    // when none) and the colour (black when none), centred.
    static VRXTextAttributes buttonTitleAttributeWithFont(const std::optional<QFont> &font, const QColor &color);
    static void initHaveImageButton(VRXButtonBase *button, const SkinFormInfo &formInfo);
    static void initTextButton(VRXButtonBase *button, const SkinFormInfo &formInfo);
    static void initTabButton(VRXTabButton *button, const SkinFormInfo &formInfo);
    static void initRadioGroup(VRXRadioGroup *group, const SkinFormInfo &formInfo);
    static void initDescriptionButton(VRXDescriptionButton *button, const SkinFormInfo &formInfo);
    static void initVRXTextField(VRXTextField *field, const SkinFormInfo &formInfo);
    static void initVRXVirtualComboBox(VRXVirtualComboBox *box, const SkinFormInfo &formInfo);
    static void initVRXOutlineView(VRXScrollView *view, const SkinFormInfo &formInfo);
    // Draw rectangles and the circle point become the slider's parent's
    // coordinates: less the origins of the boxes that hold it.
    static void initPlaySlider(VRXCustomSlider *slider, const SkinFormInfo &formInfo);
    static void initVRXImageStepper(VRXImageStepper *stepper, const SkinFormInfo &formInfo);
    static void initCustomProgress(VRXCustomProgress *progress, const SkinFormInfo &formInfo);
    static void initImageView(VRXImageView *view, const SkinFormInfo &formInfo);

    // The skinning a control gets, by the lists of a window's content and of
    // a box's (first match wins; a control is imageless when it takes no
    // image, and tab buttons and combo boxes always are). In a box, every
    // control but a slider then also gets boxFollowUp.
    enum class Skinning {
        None,
        ImageButton,
        TextButton,
        TabButton,
        RadioGroup,
        DescriptionButton,
        TextField,
        ComboBox,
        OutlineView,
        Slider,
        ImageStepper,
        Progress,
        ImageView,
        Box,
    };
    static Skinning windowSkinning(VRXKind kind, bool takesImage);
    static Skinning boxSkinning(VRXKind kind, bool takesImage);
    static Skinning boxFollowUp(VRXKind kind);

private:
    static void applyWindowEntry(QWidget *window, const SkinComponentInfo &entry);
    // `holder` is what holds the control: the window, or the box.
    static void applySkinning(Skinning skinning, QWidget *control, QWidget *holder, const SkinFormInfoPtr &formInfo,
                              QWidget *window);
    static void skinInBox(QWidget *control, QWidget *box, const SkinFormInfoPtr &formInfo, QWidget *window);
    static void loadSheets(const SkinFormInfoPtr &formInfo);
};
