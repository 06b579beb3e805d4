#include "SettingsFile.h"

#include "AtomicFile.h"
#include "BoundedRead.h"
#include "CommonClass.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &resourceFolderOverride()
{
    static QString folder;
    return folder;
}

// The bytes of a settings file: only a regular file, opened without waiting
// (a FIFO in its place is refused, not waited on), never read beyond what
// parseXmlKeepingText takes.
std::optional<QByteArray> readSettingsBytes(const QString &path)
{
    return boundedread::readRegularFile(path, kMaxXmlDocumentBytes);
}

QDomDocument parseFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readSettingsBytes(path);
    return bytes ? parseXmlKeepingText(*bytes) : QDomDocument();
}

}  // namespace

QString SettingsFile::configPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Config.xml");
}

void SettingsFile::setResourceFolder(const QString &folder)
{
    resourceFolderOverride() = folder;
}

QString SettingsFile::resourceFolder()
{
    const QString &folder = resourceFolderOverride();
    return folder.isEmpty() ? CommonClass::executableFolder() + QStringLiteral("/Resources") : folder;
}

QString SettingsFile::bundleConfigPath()
{
    return resourceFolder() + QStringLiteral("/Config.xml");
}

bool SettingsFile::restoreConfigXml()
{
    // Written as a new file in one step (the bundle copy's read-only mode is
    // not taken over): a disk that fills up leaves the user copy there was.
    // What was there is replaced, never written into: a link in its place
    // goes, and the file it leads to stays as it was.
    const std::optional<QByteArray> bundle = readSettingsBytes(bundleConfigPath());
    return bundle && atomicfile::replaceEntry(configPath(), *bundle);
}

QDomDocument SettingsFile::readConfigXml()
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

QDomDocument SettingsFile::readAppConfigXml()
{
    return parseFile(bundleConfigPath());
}

bool SettingsFile::saveConfigXml(const QDomDocument &document)
{
    const QByteArray bytes = xmlBytesAsDeclared(document, 4);
    return !bytes.isEmpty() && atomicfile::replaceEntry(configPath(), bytes);
}

QString SettingsFile::getNodeValue(const QDomElement &element, const QString &nodeName)
{
    QDomElement child = element.firstChildElement(nodeName);
    return child.isNull() ? QStringLiteral("") : child.text();
}

bool SettingsFile::storeProductValues(const QDomDocument &userCopy)
{
    if (userCopy.documentElement().firstChildElement(QStringLiteral("product")).isNull())
        return false;
    const QDomElement product = readAppConfigXml().documentElement().firstChildElement(QStringLiteral("product"));
    QSettings defaults;
    defaults.setValue(QStringLiteral("appName"), getNodeValue(product, QStringLiteral("name")));
    defaults.setValue(QStringLiteral("buildver"), getNodeValue(product, QStringLiteral("buildver")));
    defaults.setValue(QStringLiteral("builddate"), getNodeValue(product, QStringLiteral("builddate")));
    return true;
}

QDomElement SettingsFile::childElement(QDomDocument &document, QDomElement &parent, const QString &name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(document.createElement(name)).toElement();
    return child;
}

void SettingsFile::setChildText(QDomDocument &document, QDomElement &parent, const QString &name, const QString &text)
{
    QDomElement element = childElement(document, parent, name);
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(document.createTextNode(text));
}

bool SettingsFile::saveUserValues(const QList<QPair<QString, QString>> &values)
{
    QDomDocument document = readConfigXml();
    if (document.isNull())
        return false;
    QDomElement root = document.documentElement();
    QDomElement user = childElement(document, root, QStringLiteral("user"));
    for (const auto &[name, text] : values)
        setChildText(document, user, name, text);
    return saveConfigXml(document);
}
