// Reading, repairing and writing the settings file, and the settings it fills.
#include "UIAction.h"

#include "AtomicFile.h"
#include "CommonClass.h"
#include "XmlDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace {

const QString kStudioFolder = QStringLiteral("Kestrava Studio");
const QString kDefaultProfile = QStringLiteral("MPEG-4 AVC");
const QString kScratchFolder = QStringLiteral("/tmp/Reelshift");

QString &resourceFolderOverride()
{
    static QString folder;
    return folder;
}

QDomDocument parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseXmlKeepingText(file.readAll());
}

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

QString UIAction::configPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Config.xml");
}

void UIAction::setResourceFolder(const QString &folder)
{
    resourceFolderOverride() = folder;
}

QString UIAction::resourceFolder()
{
    const QString &folder = resourceFolderOverride();
    return folder.isEmpty() ? CommonClass::executableFolder() + QStringLiteral("/Resources") : folder;
}

QString UIAction::bundleConfigPath()
{
    return resourceFolder() + QStringLiteral("/Config.xml");
}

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

void UIAction::restoreConfigXml()
{
    const QString user = configPath();
    QFile::remove(user);
    QFile::copy(bundleConfigPath(), user);
    // The bundle copy may be read-only; the user copy must not be.
    QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

QDomDocument UIAction::readConfigXml()
{
    const QString user = configPath();
    if (!QFileInfo::exists(user))
        restoreConfigXml();
    QDomDocument document = parseFile(user);
    if (document.isNull()) {
        restoreConfigXml();
        document = parseFile(user);
    }
    return document;
}

QDomDocument UIAction::readAppConfigXml()
{
    return parseFile(bundleConfigPath());
}

bool UIAction::saveConfigXml(const QDomDocument &document)
{
    return atomicfile::writeAll(configPath(), xmlBytesAsDeclared(document, 4));
}

QString UIAction::getNodeValue(const QDomElement &element, const QString &nodeName)
{
    QDomElement child = element.firstChildElement(nodeName);
    return child.isNull() ? QStringLiteral("") : child.text();
}

void UIAction::readInfoFromXml(int)
{
    QDomDocument document = readConfigXml();
    QDomElement root = document.documentElement();
    QSettings defaults;
    if (!root.firstChildElement(QStringLiteral("product")).isNull()) {
        QDomElement product = readAppConfigXml().documentElement().firstChildElement(QStringLiteral("product"));
        defaults.setValue(QStringLiteral("appName"), getNodeValue(product, QStringLiteral("name")));
        defaults.setValue(QStringLiteral("buildver"), getNodeValue(product, QStringLiteral("buildver")));
        defaults.setValue(QStringLiteral("builddate"), getNodeValue(product, QStringLiteral("builddate")));
    }
    QDomElement user = root.firstChildElement(QStringLiteral("user"));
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

    creatOutputDirectory(kScratchFolder);
    kVideoImagePath = kScratchFolder + QStringLiteral("/Images");
    creatOutputDirectory(kVideoImagePath);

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
    if (!address || !*address)
        return false;
    QUrl url(QString::fromUtf8(address));
    return url.isValid() && QDesktopServices::openUrl(url);
}

qint64 UIAction::getFileSize(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return static_cast<qint64>(info.st_size) / 1024;
}
