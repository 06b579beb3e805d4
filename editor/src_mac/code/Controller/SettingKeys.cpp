/*
 * Maps the eight setting keys to the fields of ProfileSettingInfo in both directions. settingText
 * reads a field out as text and setSetting writes one from a QVariant, so a new key needs a branch
 * in both chains as well as a row in kKeys.
 */
#include "SettingKeys.h"

#include "SaveInfo.h"

#include <cstring>

namespace settingkeys {

namespace {

bool is(const Key &key, const char *name)
{
    // Compares the characters, not the pointers, so a Key built outside kKeys matches as well.
    return std::strcmp(key.key, name) == 0;
}

}  // namespace

QString settingText(const ProfileSettingInfo &info, const Key &key)
{
    if (is(key, "s"))
        return info.videoResolution;
    // QString::number drops trailing zeros: a rate of 25.0 gives "25" and 23.97 gives "23.97", the
    // form the combo table uses.
    if (is(key, "r"))
        return QString::number(info.videoFrameRate);
    if (is(key, "vcodec"))
        return info.videoEncoder;
    if (is(key, "b"))
        return QString::number(info.videoBitrate);
    if (is(key, "ar"))
        return QString::number(info.audioSampleRate);
    if (is(key, "ac"))
        return QString::number(info.audioChannels);
    if (is(key, "acodec"))
        return info.audioEncoder;
    if (is(key, "ab"))
        return QString::number(info.audioBitrate);
    // An unknown key gives a null string.
    return {};
}

void setSetting(ProfileSettingInfo &info, const Key &key, const QVariant &value)
{
    // An unknown key changes nothing; text that is not a number is stored as 0.
    if (is(key, "s"))
        info.videoResolution = value.toString();
    else if (is(key, "r"))
        info.videoFrameRate = value.toDouble();
    else if (is(key, "vcodec"))
        info.videoEncoder = value.toString();
    else if (is(key, "b"))
        info.videoBitrate = value.toInt();
    else if (is(key, "ar"))
        info.audioSampleRate = value.toInt();
    else if (is(key, "ac"))
        info.audioChannels = value.toInt();
    else if (is(key, "acodec"))
        info.audioEncoder = value.toString();
    else if (is(key, "ab"))
        info.audioBitrate = value.toInt();
}

}  // namespace settingkeys
