// The Pro editor's settings: filled from the settings file and written back.
#include "UIAction.h"

#include "CommonClass.h"
#include "ProductInfo.h"
#include "ScratchFolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace {

const QString kStudioFolder = QStringLiteral("Kestrava Studio");
const QString kDefaultProfile = QStringLiteral("MPEG-4 AVC");
const QString kScratchFolder = QStringLiteral("/tmp/Reelshift");

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// The first child element of that name, made when there is none.
QDomElement childElement(QDomDocument &document, QDomElement &parent, const QString &name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(document.createElement(name)).toElement();
    return child;
}

void setElementText(QDomDocument &document, QDomElement element, const QString &text)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(document.createTextNode(text));
}

}  // namespace

QString UIAction::defaultOutputPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/') + kStudioFolder;
}

QString UIAction::defaultPhotoOutputPath()
{
    return defaultOutputPath() + QStringLiteral("/photo");
}

QString UIAction::defaultInputPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

void UIAction::readInfoFromXml(int)
{
    // The menus are titled with the name right after this call.
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    kProductName = info ? info->displayName() : QStringLiteral("");

    QDomDocument document = readConfigXml();
    SettingsFile::storeProductValues(document);
    QSettings defaults;
    QDomElement user = document.documentElement().firstChildElement(QStringLiteral("user"));
    if (user.isNull())
        return;

    kDefOutputPath = orDefault(getNodeValue(user, QStringLiteral("outputpath")), defaultOutputPath());

    const struct {
        const char *key;
        QStandardPaths::StandardLocation location;
    } lastFolders[] = {
        {"videoPath", QStandardPaths::MoviesLocation},
        {"audioPath", QStandardPaths::MusicLocation},
        {"imagePath", QStandardPaths::PicturesLocation},
    };
    for (const auto &folder : lastFolders) {
        const QString key = QString::fromLatin1(folder.key);
        if (defaults.value(key).toString().isEmpty())
            defaults.setValue(key, QStandardPaths::writableLocation(folder.location) + QLatin1Char('/'));
    }

    // Shared by every user of the machine: taken only as a private folder of
    // this user's own, else one of the user's own stands in.
    kVideoImagePath = ScratchFolder::prepareImagesFolder(kScratchFolder);

    kDefInputPath = orDefault(defaults.value(QStringLiteral("kDefInputPath")).toString(), defaultInputPath());
    photoOutputPath = orDefault(getNodeValue(user, QStringLiteral("photooutputpath")), defaultPhotoOutputPath());
    photoOutputFormat = orDefault(getNodeValue(user, QStringLiteral("photooutputformat")), QStringLiteral("jpg"));
    isAutoUpdates = getNodeValue(user, QStringLiteral("autoCheckForUpdates")) == QLatin1String("Yes");
    kProfileName = orDefault(getNodeValue(user, QStringLiteral("lastselectprofilename")), kDefaultProfile);
    defaults.setValue(QStringLiteral("profileName"), kProfileName);
}

void UIAction::saveInfoToXml(int)
{
    QDomDocument document = readConfigXml();
    if (document.isNull())
        return;
    QDomElement root = document.documentElement();
    // A copy without the "user" element or one of its entries gets them, so
    // that the preferences are kept.
    QDomElement user = childElement(document, root, QStringLiteral("user"));
    setElementText(document, childElement(document, user, QStringLiteral("outputpath")), kDefOutputPath);
    setElementText(document, childElement(document, user, QStringLiteral("photooutputformat")), photoOutputFormat);
    setElementText(document, childElement(document, user, QStringLiteral("photooutputpath")), photoOutputPath);
    setElementText(document, childElement(document, user, QStringLiteral("autoCheckForUpdates")),
                   isAutoUpdates ? QStringLiteral("Yes") : QStringLiteral("No"));
    saveConfigXml(document);
}

void UIAction::creatOutputDirectory(const QString &path)
{
    CommonClass::creatOutputDirectory(path);
}

bool UIAction::openOutputPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    creatOutputDirectory(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool UIAction::openOnePage(const char *address)
{
    return address && CommonClass::openPage(QString::fromUtf8(address));
}

qint64 UIAction::getFileSize(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return static_cast<qint64>(info.st_size) / 1024;
}
