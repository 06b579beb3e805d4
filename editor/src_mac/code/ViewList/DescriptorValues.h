#pragma once
// How the list descriptors (the media lists' ItemDefaultInfo, the
// storyboard's TransitionViewInfo) read the values of their property lists:
// integers as the platform reads a number or a text, images as files of the
// descriptor's folder that exist, colours as six or eight hexadecimal
// digits. Main thread (images are loaded with QImage).
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace descriptorvalues {

// The integer value of a property-list value: a number truncated, a boolean
// 0 or 1, a text's leading integer; 0 for anything else.
int intValue(const QVariant &value);
// The integer under `key`, or none when the key is absent.
std::optional<int> intFor(const QVariantMap &dict, const char *key);
// The text under `key`; empty when absent or not a text.
QString stringFor(const QVariantMap &dict, const char *key);

// The image "<folder>/<name>", loaded only when a file exists there; a null
// image for an empty name, a missing or an unreadable file.
QImage imageInFolder(const QString &folder, const QString &name);

// A rectangle or size text of the platform ("{{x, y}, {w, h}}", "{w, h}");
// the zero rectangle or size for an absent or unreadable text.
QRectF rectFromText(const QString &text);
QSizeF sizeFromText(const QString &text);
// Whether a rectangle has a width and a height above 0.
inline bool isPositive(const QRectF &r) { return r.width() > 0 && r.height() > 0; }

// RRGGBB (alpha 255) or AARRGGBB; an invalid colour for anything else.
QColor colorFromString(const QString &text);

// The descriptor's property list at `path` as a dictionary, or none when
// the file is missing, unreadable or holds no dictionary.
std::optional<QVariantMap> readDictionary(const QString &path);

}  // namespace descriptorvalues
