/*
 * Loads the Basic editor's settings into UIAction's static members at start, writes the user's
 * part back at quit, and supplies helpers for folders, time texts, snapshot names and the
 * component registry. readInfoFromXml has to run before the settings and temporary paths are used,
 * and saveInfoToXml stores whatever the members hold when it is called. The two must agree on the
 * element names under "user".
 */
#include "UIAction.h"

#include "NodeInfo.h"
#include "UIRegistries.h"
#include "VRXSampleOutlineView.h"

#include <QSlider>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <cctype>
#include <cstring>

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
    // Each folder is tried only when the one above it succeeded; otherwise an empty base would
    // turn the last path into "/Images" at the file system's root.
    const QString temporary = stdfolders::privateTemporaryFolder();
    sysTmpPath = temporary.isEmpty() ? QString() : privateFolder(temporary + QStringLiteral("/Reelshift"));
    kVideoImagePath = sysTmpPath.isEmpty() ? QString() : privateFolder(sysTmpPath + QStringLiteral("/Images"));
}

void UIAction::readInfoFromXml(int)
{
    const QDomDocument document = readConfigXml();
    const QDomElement root = document.documentElement();
    // Without a "product" element the product values stored earlier are left alone.
    if (!root.firstChildElement(QStringLiteral("product")).isNull())
        SettingsFile::storeProductValues(document);
    QSettings defaults;
    kImageIndex = defaults.value(QStringLiteral("imageIndex"), 0).toInt();
    prepareTemporaryFolders();

    // A copy without "user" (or one of its children) reads the defaults;
    // the quit writes the elements.
    const QDomElement user = root.firstChildElement(QStringLiteral("user"));
    // A missing element and an empty one both read as "", so both take the default.
    kDefOutputPath = orDefault(getNodeValue(user, QStringLiteral("outputpath")), UIActionShared::defaultOutputPath());
    photoOutputPath =
        orDefault(getNodeValue(user, QStringLiteral("photooutputpath")), UIActionShared::defaultPhotoOutputPath());
    photoOutputFormat = orDefault(getNodeValue(user, QStringLiteral("photooutputformat")), QStringLiteral("jpg"));
    // Only the exact text "Yes" turns this on; a missing element counts as off.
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

void UIAction::creatOutputDirectory(const QString &path)
{
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        QDir().mkpath(path);
}

bool UIAction::openOutputPath(const QString &path)
{
    creatOutputDirectory(path);
    return UIActionShared::openOutputPath(path);
}

QString UIAction::timeFormatBySecond(int seconds)
{
    const int s = std::max(0, seconds);
    // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05". From 100 hours on,
    // the first field grows wider.
    return QString::asprintf("%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
}

int UIAction::secondsOfTimeText(const QString &text)
{
    // An empty text still yields one empty part, which the loop refuses.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return -1;
    qint64 seconds = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // At most nine digits keep toInt within range, and the character test refuses signs and
        // digits outside ASCII.
        if (part.isEmpty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            return -1;
        const int value = part.toInt();
        // Below the first field, a field counts less than a whole unit above it.
        if (i > 0 && value >= 60)
            return -1;
        // Each further field moves the sum up one unit: "1:02:05" runs through 1, 62 and 3725. The
        // 64-bit sum cannot overflow with three fields of nine digits.
        seconds = seconds * 60 + value;
    }
    return seconds <= std::numeric_limits<int>::max() ? int(seconds) : -1;
}

char *UIAction::trim(char *text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    // The cast is needed because isspace is undefined for negative char values.
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        --length;
    text[length] = '\0';
    size_t start = 0;
    while (start < length && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    // The ranges may overlap, hence memmove; the added 1 carries the terminator along. For "  ab "
    // the length is 4 and the start 2, so 3 bytes move.
    std::memmove(text, text + start, length - start + 1);
    return text[0] == '\0' ? nullptr : text;
}

QString UIAction::nextPhotoPath(const QString &folder, int &index, const QString &format)
{
    // `index` stays at the answered name; once a file exists there, the next call steps past it.
    index = std::max(0, index);
    for (;; ++index) {
        const QString path = QString::asprintf("%s/%05d.%s", folder.toUtf8().constData(), index,
                                               format.toUtf8().constData());
        // A link counts as taken, also one that leads nowhere.
        const QFileInfo entry(path);
        // The largest int ends the search, because another increment would overflow.
        if ((!entry.exists() && !entry.isSymLink()) || index == std::numeric_limits<int>::max())
            return path;
    }
}

int UIAction::photoTypeForFormat(const QString &format)
{
    // The comparison is case-sensitive, so "PNG" falls through to 1.
    if (format == QLatin1String("png"))
        return 4;
    if (format == QLatin1String("jpg"))
        return 3;
    return 1;
}

void UIAction::setProgressMaxValue(QSlider *slider)
{
    if (!slider)
        return;
    // A node may lack a trim record, so both are checked before the total time is read.
    const NodeInfo *node = selectedNode();
    if (node && node->trimSettingInfo())
        slider->setMaximum(node->trimSettingInfo()->totalTime());
}
