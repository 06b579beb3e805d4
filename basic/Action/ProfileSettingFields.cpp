/*
 * Connects the eight profile keys with the members of ProfileSettingInfo and converts between
 * value texts and typed values. defaultSettings takes each key's default text from a profile and
 * stores it through setFieldText; fieldText goes the other way. Both chains of comparisons have to
 * cover the keys in kFields: a key added to the table alone would be ignored on storing and read
 * back as empty text.
 */
#include "ProfileSettingFields.h"

#include "OutlineViewController.h"
#include "SaveInfo.h"
#include "VRXProfileDataInfo.h"

#include <QRegularExpression>

#include <cstring>
#include <limits>

namespace profilefields {

namespace {

// Compares the characters, since equal literals need not share one address.
bool is(const Field &field, const char *key)
{
    return std::strcmp(field.key, key) == 0;
}

// The leading "[+-]digits[.digits]" of the text, or "".
QString leadingNumber(const QString &text, bool fraction)
{
    // Neither pattern knows exponents, so "1e3" reads as 1; `real` also takes "5." and ".5".
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+"));
    static const QRegularExpression real(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = (fraction ? real : whole).match(text);
    return match.hasMatch() ? match.captured(0).trimmed() : QString();
}

}  // namespace

const Field *fieldOfKey(const QString &key)
{
    for (const Field &field : kFields)
        if (key == QLatin1String(field.key))
            return &field;
    return nullptr;
}

int leadingInt(const QString &text)
{
    bool ok = false;
    // Parsing in 64 bits lets the range check see values too large for an int: "3000000000"
    // parses, fails the check and gives 0. A text without a number leaves `ok` false.
    const qlonglong value = leadingNumber(text, false).toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

double leadingDouble(const QString &text)
{
    bool ok = false;
    const double value = leadingNumber(text, true).toDouble(&ok);
    return ok ? value : 0.0;
}

void setFieldText(ProfileSettingInfo &settings, const Field &field, const QString &text)
{
    if (is(field, "s"))
        settings.videoResolution = text;
    else if (is(field, "r"))
        settings.videoFrameRate = leadingDouble(text);
    else if (is(field, "vcodec"))
        settings.videoEncoder = text;
    else if (is(field, "b"))
        settings.videoBitrate = leadingInt(text);
    else if (is(field, "ar"))
        settings.audioSampleRate = leadingInt(text);
    else if (is(field, "ac"))
        settings.audioChannels = leadingInt(text);
    else if (is(field, "acodec"))
        settings.audioEncoder = text;
    else if (is(field, "ab"))
        settings.audioBitrate = leadingInt(text);
}

QString fieldText(const ProfileSettingInfo &settings, const Field &field)
{
    if (is(field, "s"))
        return settings.videoResolution;
    // Sixteen digits give back "29.97"; seventeen would show the rounding of the double,
    // "29.969999999999999", and no longer equal the entry's text.
    if (is(field, "r"))
        return QString::number(settings.videoFrameRate, 'g', 16);
    if (is(field, "vcodec"))
        return settings.videoEncoder;
    if (is(field, "b"))
        return QString::number(settings.videoBitrate);
    if (is(field, "ar"))
        return QString::number(settings.audioSampleRate);
    if (is(field, "ac"))
        return QString::number(settings.audioChannels);
    if (is(field, "acodec"))
        return settings.audioEncoder;
    if (is(field, "ab"))
        return QString::number(settings.audioBitrate);
    return {};
}

std::shared_ptr<ProfileSettingInfo> defaultSettings(const VRXProfileDataInfo &profile)
{
    auto settings = std::make_shared<ProfileSettingInfo>();
    settings->profileName = profile.DisplayName;
    settings->format = profile.Format;
    settings->extName = profile.ExtName;
    settings->type = profile.type;
    settings->device = profile.Device;
    for (const Field &field : kFields) {
        // A key the profile lacks and a negative index both leave the field at its initial value.
        const VRXProfileSub *sub = profile.sub(QString::fromLatin1(field.key));
        if (!sub || sub->DefaultValue < 0)
            continue;
        // A default past the values is a malformed profile: the field
        // keeps its initial value rather than reading past the list.
        const QStringList values = sub->values();
        if (sub->DefaultValue < values.size())
            setFieldText(*settings, field, values[sub->DefaultValue]);
    }
    return settings;
}

void copyToEveryFile(const NodeInfoPtr &from)
{
    const NodeInfoPtr root = OutlineViewController::rootNode();
    if (!from || !from->curProfileSetting() || !root)
        return;
    // Only the root's direct children are visited. Each gets a separate copy, so a later change to
    // one file's settings does not reach the others.
    for (const NodeInfoPtr &node : root->getChildNode())
        if (node && node != from)
            node->setCurProfileSetting(from->curProfileSetting()->copy());
}

}  // namespace profilefields
