// The skin table, the current style and the component registry.
#include "UISkinAction.h"

#include "NotificationCenter.h"
#include "SettingsFile.h"
#include "UIRegistries.h"
#include "VRXImageV.h"
#include "VRXWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

namespace {
// Both loads report under this category: info for a folder without description files, a warning
// for a missing default style.
Q_LOGGING_CATEGORY(lcSkinTable, "cutdesk.skin")

SkinFileInfoPtr styleOf(const InfoTablePtr &table, const QString &key)
{
    // An absent table or an empty key finds no style, so callers can pass both on unchecked.
    if (!table || key.isEmpty())
        return nullptr;
    const auto entry = table->getInfoByKeyAs<SkinStyleInfo>(key);
    return entry ? entry->file() : nullptr;
}

// Makes one widget see-through. VRXWindow and VRXImageV each take a colour of their own besides
// the palette, so both casts are tried before the palette, which every widget gets. Null is
// accepted and ignored.
void clearBackground(QWidget *widget)
{
    if (!widget)
        return;
    if (auto *window = qobject_cast<VRXWindow *>(widget))
        window->setBackgroundColor(Qt::transparent);
    if (auto *view = qobject_cast<VRXImageV *>(widget))
        view->setBackColor(Qt::transparent);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::transparent);
    widget->setPalette(p);
    // Without auto-fill Qt does not paint the Window colour behind the widget before its paint
    // event.
    widget->setAutoFillBackground(false);
}
}  // namespace

void UISkinAction::loadSkinXml()
{
    loadSkinXml(SettingsFile::resourceFolder() + QStringLiteral("/skin"));
}

// Order matters here: the folder is recorded first, the table is filled completely, then put into
// UIInfoDB, and only then is the style resolved against it.
void UISkinAction::loadSkinXml(const QString &skinFolder)
{
    skinPath = skinFolder;
    // Sorted by name, so that the styles enter the table in the same order on each load.
    const QFileInfoList files =
        QDir(skinFolder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        qCInfo(lcSkinTable) << "no skin description files in" << skinFolder;
        // The earlier table, style and image folder stay in use, although skinPath already names
        // the new folder.
        return;
    }
    auto table = std::make_shared<InfoTable>();
    for (const QFileInfo &file : files) {
        // A file that does not read is logged by the reader and skipped.
        if (SkinFileInfoPtr style = SkinFileInfo::initWithSkinXML(file.filePath()))
            table->addInfo(std::make_shared<SkinStyleInfo>(std::move(style)));
    }
    UIInfoDB::getInstance().addTable(kAppXMLSkinInfo, table);

    // With skinStyle "dark" and a table holding only "default", the first lookup gives null, the
    // second succeeds and skinStyle becomes "default". An empty skinStyle goes the same way.
    SkinFileInfoPtr style = styleOf(table, skinStyle);
    if (!style) {
        style = styleOf(table, kDefaultSkinStyle);
        skinStyle = kDefaultSkinStyle;
    }
    if (!style)
        qCWarning(lcSkinTable) << "the skin folder" << skinFolder << "has no style" << kDefaultSkinStyle;
    skinStylePath = style ? style->getImagePath() : QString();
}

// The argument is a reference to skinPath itself, so loadSkinXml() assigns the string to itself,
// which QString allows.
void UISkinAction::reloadSkinXml()
{
    if (skinPath.isEmpty())
        loadSkinXml();
    else
        loadSkinXml(skinPath);
}

// Looked up afresh on each call. Setting skinStyle alone therefore changes the answer here, but
// not skinStylePath, which loadSkinXml() derives.
SkinFileInfoPtr UISkinAction::currentStyle()
{
    return styleOf(UIInfoDB::getInstance().getTable(kAppXMLSkinInfo), skinStyle);
}

SkinFormInfoPtr UISkinAction::currentForm(const QString &formName)
{
    const SkinFileInfoPtr style = currentStyle();
    return style && !formName.isEmpty() ? style->getFormInfoByFormName(formName) : nullptr;
}

InfoTablePtr UISkinAction::getComponentInfoTablebyComponentName(const QString &name)
{
    return UIInfoDB::getInstance().getTable(name);
}

void UISkinAction::registerComponent(const QString &formName, QObject *component)
{
    UIComponentDB::getInstance().registerComponent(formName, component);
}

QObject *UISkinAction::getComponentFromForm(const QString &formName, const QString &componentName)
{
    return UIComponentDB::getInstance().getComponent(formName, componentName);
}

float UISkinAction::titleBarHeight()
{
    return float(VRXWindow::kDefaultTitleBarHeight);
}

QImage UISkinAction::getFormImageByComponentName(const QString &name)
{
    if (name.isEmpty())
        return {};
    // With "/a/skin", "default" and "open" this reads "/a/skin/default/form/open.png". The
    // three-argument arg() replaces all markers in one pass, so a "%1" inside a folder name is
    // left alone.
    return QImage(QStringLiteral("%1/%2/form/%3.png").arg(skinPath, skinStylePath, name));
}

void UISkinAction::setClearBG(QWidget *window, QWidget *view)
{
    clearBackground(window);
    clearBackground(view);
}

void UISkinAction::announceSkinPath()
{
    notifications::NotificationCenter::defaultCenter().postNotification(
        kVRXSetAppSkinPathNotification, QVariant(QStringLiteral("%1/%2/").arg(skinPath, skinStylePath)));
}
