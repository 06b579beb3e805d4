/*
 * Turns XML profiles into records and refuses a file at its first fault, so a half-filled record
 * never leaves readProfile. readProfileFolder hands each file to readProfile, which checks the
 * root's attributes first and then passes one setting at a time through checkSub. checkSub asks
 * requiredValueType which reading a key demands. Nothing is kept between calls: the set of keys
 * lives for one file, the set of names for one folder.
 */
#include "ProfileFileReader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

namespace profilefile {

namespace {

bool isTextType(const QString &valueType)
{
    return valueType != QLatin1String("int") && valueType != QLatin1String("float") &&
           valueType != QLatin1String("double");
}

// Why the setting is malformed, or "" when it is sound.
QString checkSub(const QString &key, const VRXProfileSub &sub)
{
    const QStringList items = sub.items();
    const QStringList values = sub.values();
    // An empty list string still splits into one empty piece, so two empty lists match as 1 and 1;
    // "A,B" against "1,2,3" is refused as 2 and 3.
    if (items.size() != values.size())
        return QStringLiteral("setting \"%1\" has %2 labels but %3 values").arg(key).arg(items.size()).arg(values.size());
    // The comparison is signed, so a negative default, meaning none, passes; with 3 values 0 to 2
    // pass and 3 does not.
    if (sub.DefaultValue >= values.size())
        return QStringLiteral("setting \"%1\": default %2 is not below the %3 values")
            .arg(key)
            .arg(sub.DefaultValue)
            .arg(values.size());
    const char *required = requiredValueType(key);
    // A key outside the table is accepted with whatever type it states, and its values stay
    // unchecked.
    if (required == nullptr)
        return {};
    const bool matches = *required == '\0' ? isTextType(sub.valueType) : sub.valueType == QLatin1String(required);
    if (!matches)
        return QStringLiteral("setting \"%1\" must be read as %2, not \"%3\"")
            .arg(key, *required == '\0' ? QStringLiteral("text") : QString::fromLatin1(required), sub.valueType);
    // "float" cannot get here, as no known key accepts it. For "int", " 128" passes after
    // trimming, while "128k", "12.5" and an empty value fail; text leaves ok true.
    for (const QString &value : values) {
        bool ok = true;
        if (sub.valueType == QLatin1String("int"))
            value.trimmed().toInt(&ok);
        else if (sub.valueType == QLatin1String("double"))
            value.trimmed().toDouble(&ok);
        if (!ok)
            return QStringLiteral("setting \"%1\": \"%2\" is no %3").arg(key, value, sub.valueType);
    }
    return {};
}

bool readInt(const QXmlStreamAttributes &attributes, const QString &name, int *value)
{
    // A missing attribute reads as empty text and fails like a word would; *value is then 0,
    // whatever it held before.
    bool ok = false;
    *value = attributes.value(name).toString().trimmed().toInt(&ok);
    return ok;
}

}  // namespace

const char *requiredValueType(const QString &key)
{
    if (key == QLatin1String("r"))
        return "double";
    if (key == QLatin1String("b") || key == QLatin1String("ar") || key == QLatin1String("ac") ||
        key == QLatin1String("ab"))
        return "int";
    if (key == QLatin1String("s") || key == QLatin1String("vcodec") || key == QLatin1String("acodec"))
        return "";
    return nullptr;
}

ProfilePtr readProfile(const QString &path, QString *error)
{
    QString why;
    // Later code can write the reason without asking whether the caller wants it; clearing it
    // keeps text from an earlier read out of a successful one.
    QString &reason = error ? *error : why;
    reason.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return nullptr;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("profile")) {
        reason = QStringLiteral("has no <profile> element");
        return nullptr;
    }
    auto profile = std::make_shared<VRXProfileDataInfo>();
    const QXmlStreamAttributes top = xml.attributes();
    profile->DisplayName = top.value(QStringLiteral("DisplayName")).toString().trimmed();
    profile->Format = top.value(QStringLiteral("Format")).toString().trimmed();
    profile->ExtName = top.value(QStringLiteral("ExtName")).toString().trimmed();
    if (profile->DisplayName.isEmpty() || profile->Format.isEmpty() || profile->ExtName.isEmpty()) {
        reason = QStringLiteral("lacks DisplayName, Format or ExtName");
        return nullptr;
    }
    if (!readInt(top, QStringLiteral("type"), &profile->type) || profile->type < 0 || profile->type > 2) {
        reason = QStringLiteral("type must be 0, 1 or 2");
        return nullptr;
    }
    // Device may be absent and then keeps its 0; the test is needed because readInt reports a
    // missing attribute as a failure.
    if (top.hasAttribute(QStringLiteral("Device")) && !readInt(top, QStringLiteral("Device"), &profile->Device)) {
        reason = QStringLiteral("Device is no number");
        return nullptr;
    }
    QSet<QString> keys;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("sub")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const QString key = a.value(QStringLiteral("key")).toString();
        VRXProfileSub sub;
        sub.ListItem = a.value(QStringLiteral("ListItem")).toString();
        sub.ListValue = a.value(QStringLiteral("ListValue")).toString();
        sub.valueType = a.value(QStringLiteral("valueType")).toString();
        if (!readInt(a, QStringLiteral("DefaultValue"), &sub.DefaultValue)) {
            reason = QStringLiteral("setting \"%1\" has no whole DefaultValue").arg(key);
            return nullptr;
        }
        // Keys must be unique because VRXProfileDataInfo::sub returns the first match, which would
        // hide a second one.
        if (key.isEmpty() || keys.contains(key)) {
            reason = QStringLiteral("setting key \"%1\" is empty or repeated").arg(key);
            return nullptr;
        }
        reason = checkSub(key, sub);
        if (!reason.isEmpty())
            return nullptr;
        keys.insert(key);
        profile->subs.emplace_back(key, sub);
        xml.skipCurrentElement();
    }
    // The loop ends the same way at the closing tag and at a syntax error, so a cut-off file shows
    // only here; the settings read until then are dropped.
    if (xml.hasError()) {
        reason = QStringLiteral("is no well-formed XML: %1").arg(xml.errorString());
        return nullptr;
    }
    return profile;
}

std::vector<ProfilePtr> readProfileFolder(const QString &folder)
{
    std::vector<ProfilePtr> profiles;
    QSet<QString> names;
    const QDir dir(folder);
    // The sorted order decides which of two profiles with one name stays: a.xml wins over b.xml.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QString error;
        ProfilePtr profile = readProfile(path, &error);
        if (!profile) {
            qWarning().noquote() << "Output profile left out:" << path << error;
            continue;
        }
        if (names.contains(profile->DisplayName)) {
            qWarning().noquote() << "Output profile left out:" << path << "repeats the name" << profile->DisplayName;
            continue;
        }
        // Only an accepted profile claims its name, so a malformed file blocks no later one. The
        // name is taken before the move empties the pointer.
        names.insert(profile->DisplayName);
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

}  // namespace profilefile
