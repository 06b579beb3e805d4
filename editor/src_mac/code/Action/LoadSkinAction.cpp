// Applying a form to a window and to the boxes in it, and re-skinning after
// a skin change.
#include "LoadSkinAction.h"

#include "NotificationCenter.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <span>

namespace {
Q_LOGGING_CATEGORY(lcFormSkin, "cutdesk.skin")

const QString kSharedSheet = QStringLiteral("publicImage.png");
const QString kLanguageSheet = QStringLiteral("I18n_en_us.png");

// A sheet read premultiplied, or a null image when there is no such file or
// it does not read.
QImage readSheet(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImage sheet(path);
    if (sheet.isNull()) {
        qCWarning(lcFormSkin) << "the sheet" << path << "does not read as an image";
        return {};
    }
    return sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isKind(const QObject *object, VRXKind kind)
{
    const VRXComponent *c = vrxComponent(object);
    return c && c->componentKind() == kind;
}

// The view that holds the window's controls.
QWidget *contentViewOf(QWidget *window)
{
    if (auto *skinned = qobject_cast<VRXWindow *>(window))
        return skinned->contentView();
    return window;
}

// The control's own entry in the form, or null for a control without a
// component name or without an entry.
SkinComponentInfoPtr entryOf(const QWidget *control, const SkinFormInfo &form)
{
    if (!vrxComponent(control))
        return nullptr;
    return form.getComponentInfoByComponentName(vrxComponentName(control));
}

// The visibility and frame rules every control of a form follows: hidden
// exactly when its entry says so; framed unless its rectangle has no area.
// Whether the control is framed (and is to be skinned).
bool placeControl(QWidget *control, const SkinComponentInfo &entry, const QPoint &offset)
{
    control->setHidden(!entry.isVisible());
    const QRect frame = LoadSkinAction::frameOf(entry.componentRect(), offset);
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    control->setGeometry(frame);
    return true;
}

template <class T>
T *as(QWidget *control)
{
    return qobject_cast<T *>(control);
}

// The dispatch lists: which skinning a kind of control gets in a window's
// content and in a box, for controls without and with an image.
using Skinning = LoadSkinAction::Skinning;
struct Rule {
    VRXKind kind;
    Skinning skinning;
};
constexpr Rule kWindowImageless[] = {
    {VRXKind::CheckBox, Skinning::TextButton},
    {VRXKind::RadioGroup, Skinning::RadioGroup},
    {VRXKind::Box, Skinning::Box},
    {VRXKind::TabButton, Skinning::TabButton},
    {VRXKind::TextField, Skinning::TextField},
    {VRXKind::ScrollView, Skinning::OutlineView},
    {VRXKind::VirtualComboBox, Skinning::ComboBox},
    {VRXKind::ImageStepper, Skinning::ImageStepper},
    {VRXKind::DescriptionButton, Skinning::DescriptionButton},
    {VRXKind::CustomProgress, Skinning::Progress},
};
constexpr Rule kWindowTakingImage[] = {
    {VRXKind::Button, Skinning::ImageButton},
    {VRXKind::TrimBotton, Skinning::ImageButton},
    {VRXKind::TextButton, Skinning::TextButton},
    {VRXKind::CustomSlider, Skinning::Slider},
    {VRXKind::ImageView, Skinning::ImageView},
};
// Description buttons, progress bars and trim buttons in boxes keep their
// own looks.
constexpr Rule kBoxImageless[] = {
    {VRXKind::TabButton, Skinning::TabButton},
    {VRXKind::CheckBox, Skinning::TextButton},
    {VRXKind::VirtualComboBox, Skinning::ComboBox},
    {VRXKind::TextField, Skinning::TextField},
    {VRXKind::ImageStepper, Skinning::ImageStepper},
};
constexpr Rule kBoxTakingImage[] = {
    {VRXKind::Button, Skinning::ImageButton},
    {VRXKind::TextButton, Skinning::TextButton},
    {VRXKind::CheckBox, Skinning::TextButton},
    {VRXKind::CustomSlider, Skinning::Slider},
    {VRXKind::ImageView, Skinning::ImageView},
};
constexpr Rule kBoxFollowUp[] = {
    {VRXKind::Box, Skinning::Box},
    {VRXKind::ScrollView, Skinning::OutlineView},
    {VRXKind::RadioGroup, Skinning::RadioGroup},
};

Skinning firstMatch(std::span<const Rule> rules, VRXKind kind)
{
    for (const Rule &rule : rules)
        if (rule.kind == kind)
            return rule.skinning;
    return Skinning::None;
}

// Tab buttons and combo boxes count as imageless whatever they say.
bool isImageless(VRXKind kind, bool takesImage)
{
    return kind == VRXKind::TabButton || kind == VRXKind::VirtualComboBox || !takesImage;
}
}  // namespace

QRect LoadSkinAction::frameOf(const QRectF &rect, const QPoint &offset)
{
    // Skin files hold nothing beyond kMaxSkinCoordinate; entries made in
    // memory are held to it too, so no sum below overflows.
    const auto whole = [](qreal v) {
        return std::isfinite(v) ? qRound(std::clamp<qreal>(v, -kMaxSkinCoordinate, kMaxSkinCoordinate)) : 0;
    };
    return QRect(whole(rect.x()) - offset.x(), whole(rect.y()) - offset.y(), whole(rect.width()),
                 whole(rect.height()));
}

QPoint LoadSkinAction::boxOrigin(const QWidget *box)
{
    QPoint origin;
    for (const QWidget *w = box; w && isKind(w, VRXKind::Box); w = w->parentWidget())
        origin += w->pos();
    return origin;
}

QRect LoadSkinAction::windowContentRect(const QRectF &entry, const QSize &screen)
{
    const QSize size = frameOf(entry).size();
    return QRect(QPoint(int(std::floor((screen.width() - size.width()) * 0.5)),
                        int(std::floor((screen.height() - size.height()) * 0.5))),
                 size);
}

void LoadSkinAction::loadSheets(const SkinFormInfoPtr &formInfo)
{
    // The form's own sheet is replaced every time, by nothing when it is
    // missing; the shared ones only by sheets that read. Before any skin
    // table there is no folder to read them from.
    const QString own = formInfo ? formInfo->getimgName() : QString();
    if (UISkinAction::skinPath.isEmpty()) {
        UISkinAction::mainImage = QImage();
        return;
    }
    const QString folder = UISkinAction::skinPath + QLatin1Char('/') + UISkinAction::skinStylePath + QLatin1Char('/');
    UISkinAction::mainImage = own.isEmpty() ? QImage() : readSheet(folder + own);
    if (!own.isEmpty() && UISkinAction::mainImage.isNull())
        qCWarning(lcFormSkin) << "the form sheet" << folder + own << "is missing: its images are transparent";
    if (QImage shared = readSheet(folder + kSharedSheet); !shared.isNull())
        UISkinAction::publicImage = std::move(shared);
    if (QImage language = readSheet(folder + kLanguageSheet); !language.isNull())
        UISkinAction::langImage = std::move(language);
}

void LoadSkinAction::loadFormXmlInfo(QWidget *window)
{
    if (!window)
        return;
    const QString formName = vrxComponentName(window);
    const SkinFormInfoPtr form = UISkinAction::currentForm(formName);
    loadSheets(form);
    if (!form)
        return;
    if (const SkinComponentInfoPtr own = form->getComponentInfoByComponentName(formName))
        applyWindowEntry(window, *own);

    QWidget *content = contentViewOf(window);
    for (QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const SkinComponentInfoPtr entry = entryOf(control, *form);
        if (!entry || !placeControl(control, *entry, {}))
            continue;
        const VRXComponent *c = vrxComponent(control);
        // A box in the window is applied with the window as its parent.
        applySkinning(windowSkinning(c->componentKind(), c->takesImage()), control, window, form, window);
    }
    content->update();
}

void LoadSkinAction::applyWindowEntry(QWidget *window, const SkinComponentInfo &entry)
{
    auto *skinned = qobject_cast<VRXWindow *>(window);
    // A window without a size in its entry keeps its frame, as one without
    // a screen does.
    const QRect size = frameOf(entry.componentRect());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (size.width() > 0 && size.height() > 0 && screen) {
        const QRect content = windowContentRect(entry.componentRect(), screen->geometry().size());
        if (skinned)
            skinned->setContentGeometry(content);
        else
            window->setGeometry(content);
    }
    if (!skinned)
        return;
    skinned->setTitleBarImage(getFormImageByInfo(&entry, kNormal));
    if (entry.fontColor())
        skinned->setTitleColor(*entry.fontColor());
    skinned->setTitleRadius(int(entry.circleRadius()));
    skinned->setBackgroundColor(Qt::transparent);
    if (entry.roundLeft() != 0)
        skinned->setButtonDistance(entry.roundLeft());
    if (entry.roundRight() != 0)
        skinned->setTitleDistance(entry.roundRight());
}

LoadSkinAction::Skinning LoadSkinAction::windowSkinning(VRXKind kind, bool takesImage)
{
    if (isImageless(kind, takesImage))
        return firstMatch(kWindowImageless, kind);
    return firstMatch(kWindowTakingImage, kind);
}

LoadSkinAction::Skinning LoadSkinAction::boxSkinning(VRXKind kind, bool takesImage)
{
    if (isImageless(kind, takesImage))
        return firstMatch(kBoxImageless, kind);
    return firstMatch(kBoxTakingImage, kind);
}

LoadSkinAction::Skinning LoadSkinAction::boxFollowUp(VRXKind kind)
{
    return firstMatch(kBoxFollowUp, kind);
}

void LoadSkinAction::applySkinning(Skinning skinning, QWidget *control, QWidget *holder,
                                   const SkinFormInfoPtr &formInfo, QWidget *window)
{
    const SkinFormInfo &form = *formInfo;
    VRXComponent *c = vrxComponent(control);
    switch (skinning) {
    case Skinning::None:
        break;
    case Skinning::ImageButton:
        c->setImage(getFormImageByInfo(entryOf(control, form), kNormal));
        initHaveImageButton(as<VRXButtonBase>(control), form);
        break;
    case Skinning::TextButton:
        // Only a control that takes an image gets it (a check box does not).
        c->setImage(getFormImageByInfo(entryOf(control, form), kNormal));
        initTextButton(as<VRXButtonBase>(control), form);
        break;
    case Skinning::TabButton:
        initTabButton(as<VRXTabButton>(control), form);
        break;
    case Skinning::RadioGroup:
        initRadioGroup(as<VRXRadioGroup>(control), form);
        break;
    case Skinning::DescriptionButton:
        initDescriptionButton(as<VRXDescriptionButton>(control), form);
        break;
    case Skinning::TextField:
        initVRXTextField(as<VRXTextField>(control), form);
        break;
    case Skinning::ComboBox:
        initVRXVirtualComboBox(as<VRXVirtualComboBox>(control), form);
        break;
    case Skinning::OutlineView:
        initVRXOutlineView(as<VRXScrollView>(control), form);
        break;
    case Skinning::Slider:
        initPlaySlider(as<VRXCustomSlider>(control), form);
        break;
    case Skinning::ImageStepper:
        initVRXImageStepper(as<VRXImageStepper>(control), form);
        break;
    case Skinning::Progress:
        initCustomProgress(as<VRXCustomProgress>(control), form);
        break;
    case Skinning::ImageView:
        initImageView(as<VRXImageView>(control), form);
        break;
    case Skinning::Box:
        loadFormBoxSubViewXmlInfo(control, holder, formInfo, window);
        break;
    }
}

void LoadSkinAction::loadFormBoxSubViewXmlInfo(QWidget *box, QWidget *parentView, const SkinFormInfoPtr &formInfo,
                                               QWidget *window)
{
    auto *skinnedBox = qobject_cast<VRXBox *>(box);
    if (!skinnedBox || !formInfo)
        return;
    // Entries are in window coordinates; boxes inside boxes add up.
    QPoint offset = skinnedBox->pos();
    if (isKind(parentView, VRXKind::Box))
        offset += boxOrigin(parentView);
    for (QWidget *control : skinnedBox->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const SkinComponentInfoPtr entry = entryOf(control, *formInfo);
        if (entry && placeControl(control, *entry, offset))
            skinInBox(control, skinnedBox, formInfo, window);
    }
}

void LoadSkinAction::skinInBox(QWidget *control, QWidget *box, const SkinFormInfoPtr &formInfo, QWidget *window)
{
    const VRXComponent *c = vrxComponent(control);
    const Skinning skinning = boxSkinning(c->componentKind(), c->takesImage());
    applySkinning(skinning, control, box, formInfo, window);
    // A slider is done; boxes, scroll views and radio groups come after.
    if (skinning != Skinning::Slider)
        applySkinning(boxFollowUp(c->componentKind()), control, box, formInfo, window);
}

void LoadSkinAction::reskinForm(const QString &formName)
{
    UISkinAction::reloadSkinXml();
    if (formName.isEmpty())
        return;
    loadFormXmlInfo(qobject_cast<QWidget *>(UISkinAction::getComponentFromForm(formName, formName)));
}

quint64 LoadSkinAction::observeSkinChanges(const QObject *context)
{
    return notifications::NotificationCenter::defaultCenter().addObserver(
        context, kVRXSkinChangeNotification,
        [](const notifications::Notification &n) { reskinForm(n.objectString()); });
}
