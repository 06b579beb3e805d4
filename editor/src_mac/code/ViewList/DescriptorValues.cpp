/*
 * Turns loosely typed property-list values into the types the descriptors need. Unusable input
 * yields a neutral result (0, an empty text, a null image, a zero rectangle, an invalid colour)
 * instead of an error; only an absent integer key and an unreadable dictionary are reported, as an
 * empty optional.
 */
#include "DescriptorValues.h"

#include "PropertyList.h"
#include "TimeAxisSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

namespace descriptorvalues {

int intValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
        return int(std::clamp<qint64>(value.toLongLong(), INT_MIN, INT_MAX));
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return 0;
        // Clamped before the cast, since converting a double outside int's range is undefined in
        // C++. 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX. Infinity was already turned into
        // 0 above, unlike in gridmath::toInt, which takes it to the nearest end.
        return int(std::clamp(std::trunc(d), double(INT_MIN), double(INT_MAX)));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
        return leadingIntValue(value.toString());
    default:
        return 0;
    }
}

std::optional<int> intFor(const QVariantMap &dict, const char *key)
{
    const auto found = dict.constFind(QLatin1String(key));
    // Only a missing key gives none. A key holding, say, an array gives 0, so a caller's
    // value_or() default does not apply to it.
    if (found == dict.cend())
        return std::nullopt;
    return intValue(*found);
}

QString stringFor(const QVariantMap &dict, const char *key)
{
    const QVariant value = dict.value(QLatin1String(key));
    // A number is not converted to text: it reads as empty, like an absent key.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QImage imageInFolder(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        return {};
    return QImage(path);
}

QRectF rectFromText(const QString &text)
{
    return propertylist::rectFromString(text).value_or(QRectF());
}

QSizeF sizeFromText(const QString &text)
{
    return propertylist::sizeFromString(text).value_or(QSizeF());
}

QColor colorFromString(const QString &text)
{
    return propertylist::colorFromHexString(text).value_or(QColor());
}

std::optional<QVariantMap> readDictionary(const QString &path)
{
    const propertylist::ReadResult result = propertylist::readFile(path);
    if (!result.ok() || result.value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return result.value.toMap();
}

}  // namespace descriptorvalues
