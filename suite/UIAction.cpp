/*
 * Fills the launcher's static settings and finds its skin's pictures. loadSkinXml() must run
 * before getFormImageByComponentName(), which gives null images until both skin paths are set;
 * readInfoFromXml() does not depend on either. Reading the files and opening pages are left to
 * SettingsFile, LoadSkinAction and CommonClass.
 */
#include "UIAction.h"

#include "CommonClass.h"
#include "ProductInfo.h"
#include "SettingsFile.h"

#include "LoadSkinAction.h"

#include <QDir>

void UIAction::readInfoFromXml(int)
{
    // The menus are titled with the name after this call.
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    kProductName = info ? info->displayName() : QStringLiteral("");

    const QDomDocument document = SettingsFile::readConfigXml();
    SettingsFile::storeProductValues(document);
    const QDomElement user = document.documentElement().firstChildElement(QStringLiteral("user"));
    // The match is exact, so "yes" gives false; without a "user" element the flag keeps its
    // earlier value.
    if (!user.isNull())
        isAutoUpdates = SettingsFile::getNodeValue(user, QStringLiteral("autoCheckForUpdates")) == QLatin1String("Yes");
}

void UIAction::loadSkinXml()
{
    // The skin table the forms are applied from; the slides are read from
    // the same style's folder.
    skinPath = resourceFolder() + QStringLiteral("/skin");
    LoadSkinAction::loadSkinXml(skinPath);
    skinStylePath = UISkinAction::skinStylePath;
    if (skinStylePath.isEmpty())
        qWarning("The launcher's skin in %s does not read", qPrintable(skinPath));
}

QImage UIAction::getFormImageByComponentName(const QString &name)
{
    // A name with a slash is refused because it could lead out of the "form" folder.
    if (skinPath.isEmpty() || skinStylePath.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return QImage(QStringLiteral("%1/%2/form/%3.png").arg(skinPath, skinStylePath, name));
}

bool UIAction::openOnePage(const char *address)
{
    return address && CommonClass::openPage(QString::fromUtf8(address));
}

QString UIAction::resourceFolder()
{
    return SettingsFile::resourceFolder();
}
