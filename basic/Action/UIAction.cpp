#include "UIAction.h"

#include "UIRegistries.h"

#include "StdFolders.h"

#include <QSettings>

namespace {

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// The folder at `path` once it is a private folder of this user's own
// (made, or its rights narrowed), else "".
QString privateFolder(const QString &path)
{
    return !path.isEmpty() && stdfolders::makePrivateFolder(path, stdfolders::WiderRights::Tighten) ? path : QString();
}

}  // namespace

void UIAction::prepareTemporaryFolders()
{
    const QString temporary = stdfolders::privateTemporaryFolder();
    sysTmpPath = temporary.isEmpty() ? QString() : privateFolder(temporary + QStringLiteral("/Reelshift"));
    kVideoImagePath = sysTmpPath.isEmpty() ? QString() : privateFolder(sysTmpPath + QStringLiteral("/Images"));
}

void UIAction::readInfoFromXml(int)
{
    const QDomDocument document = readConfigXml();
    const QDomElement root = document.documentElement();
    if (!root.firstChildElement(QStringLiteral("product")).isNull())
        SettingsFile::storeProductValues(document);
    QSettings defaults;
    kImageIndex = defaults.value(QStringLiteral("imageIndex"), 0).toInt();
    prepareTemporaryFolders();

    // A copy without "user" (or one of its children) reads the defaults;
    // the quit writes the elements.
    const QDomElement user = root.firstChildElement(QStringLiteral("user"));
    kDefOutputPath = orDefault(getNodeValue(user, QStringLiteral("outputpath")), UIActionShared::defaultOutputPath());
    photoOutputPath =
        orDefault(getNodeValue(user, QStringLiteral("photooutputpath")), UIActionShared::defaultPhotoOutputPath());
    photoOutputFormat = orDefault(getNodeValue(user, QStringLiteral("photooutputformat")), QStringLiteral("jpg"));
    isAutoUpdates = getNodeValue(user, QStringLiteral("autoCheckForUpdates")) == QLatin1String("Yes");
    kProfileName = getNodeValue(user, QStringLiteral("lastselectprofilename"));
    defaults.setValue(QStringLiteral("profileName"), kProfileName);
}

void UIAction::saveInfoToXml(int)
{
    saveUserValues({
        {QStringLiteral("lastselectprofilename"), kProfileName},
        {QStringLiteral("outputpath"), kDefOutputPath},
        {QStringLiteral("photooutputformat"), photoOutputFormat},
        {QStringLiteral("photooutputpath"), photoOutputPath},
        {QStringLiteral("autoCheckForUpdates"), isAutoUpdates ? QStringLiteral("Yes") : QStringLiteral("No")},
    });
}

void UIAction::registerComponent(const QString &formName, QObject *component)
{
    if (component)
        UIComponentDB::getInstance().registerComponent(formName, component);
}

QObject *UIAction::getComponentFromForm(const QString &formName, const QString &componentName)
{
    return UIComponentDB::getInstance().getComponent(formName, componentName);
}
