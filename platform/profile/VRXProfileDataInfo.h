#pragma once
// One output profile as the picker hands it to the export dialogs: its name,
// container format, file extension, type (0 pictures and sound, 1 sound only,
// 2 pictures only), device code and its settings by key ("s", "r", "vcodec",
// "b", "ar", "ac", "acodec", "ab") in the order of the profile file.
// Read-only once loaded; main thread.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The choices of one setting: labels and values (one value per label, as
// written in the file, separated by ","), the default's index (negative:
// none) and how the values read ("int", "float", "double", else text).
struct VRXProfileSub {
    QString ListItem;
    QString ListValue;
    int DefaultValue = -1;
    QString valueType;

    QStringList items() const { return ListItem.split(QLatin1Char(',')); }
    QStringList values() const { return ListValue.split(QLatin1Char(',')); }
};

class VRXProfileDataInfo {
public:
    QString DisplayName;
    QString Format;
    QString ExtName;
    int type = 0;
    int Device = 0;
    // Ordered as in the profile file.
    std::vector<std::pair<QString, VRXProfileSub>> subs;

    // The setting of that key, or null.
    const VRXProfileSub *sub(const QString &key) const;
    bool hasVideo() const { return type != 1; }
    bool hasAudio() const { return type != 2; }
};
