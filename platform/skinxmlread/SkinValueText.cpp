/*
 * Converts attribute values between text and numbers, flags, rectangles, colours and fonts. Each
 * parser returns an empty optional for text it does not accept, never a partial value, and
 * rectangles are built on the number parser. The text functions write in the same syntax that the
 * parsers read.
 */
#include "vrxSkinXmlRead.h"

#include <QList>

#include <cmath>

namespace skintext {

namespace {

constexpr double kMaxFontPoints = 1000;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The parts are views into the caller's text and must not outlive it. Empty parts are kept, so
// "1,,2,3" counts as four and then fails on the empty one.
QList<QStringView> trimmedParts(QStringView text)
{
    QList<QStringView> parts = text.split(u',');
    for (QStringView &part : parts)
        part = part.trimmed();
    return parts;
}

}  // namespace

std::optional<double> parseNumber(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // NaN would pass the range comparison, since every ordering test with it is false, so
    // finiteness is tested as well.
    if (!ok || !std::isfinite(value) || std::fabs(value) > kMaxSkinCoordinate)
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || std::abs(value) > kMaxSkinCoordinate)
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    return QString::number(value, 'g', 12);
}

std::optional<bool> parseBool(QStringView text)
{
    const QStringView word = text.trimmed();
    if (word == u"true")
        return true;
    if (word == u"false")
        return false;
    return std::nullopt;
}

std::optional<QRectF> parseRect(QStringView text)
{
    const QList<QStringView> parts = trimmedParts(text);
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = parseNumber(parts[i]);
        if (!number)
            return std::nullopt;
        v[i] = *number;
    }
    // x and y may be negative, a width or height may not; zero is accepted.
    if (v[2] < 0 || v[3] < 0)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

QString rectText(const QRectF &rect)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(numberText(rect.x()), numberText(rect.y()), numberText(rect.width()), numberText(rect.height()));
}

std::optional<QColor> parseColour(QStringView text)
{
    const QStringView digits = text.trimmed();
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // toUInt would accept a 0x prefix: "0x12FF" has the right length and is stopped only here.
    for (QChar c : digits)
        if (!isHexDigit(c))
            return std::nullopt;
    // 80FF0000 gives alpha 0x80 = 128, red 255, green 0 and blue 0. Six digits leave the top byte
    // empty, so alpha is set to 255 instead.
    const uint value = digits.toUInt(nullptr, 16);
    const int alpha = digits.size() == 8 ? int(value >> 24) : 255;
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), alpha);
}

QString colourText(const QColor &colour)
{
    // Alpha is left out when opaque, since six digits read back as 255.
    const QRgb rgba = colour.rgba();
    if (qAlpha(rgba) == 255)
        return QString::asprintf("%02X%02X%02X", qRed(rgba), qGreen(rgba), qBlue(rgba));
    return QString::asprintf("%02X%02X%02X%02X", qAlpha(rgba), qRed(rgba), qGreen(rgba), qBlue(rgba));
}

std::optional<QFont> parseFont(QStringView text)
{
    const QList<QStringView> parts = trimmedParts(text);
    if (parts.size() < 2 || parts[0].isEmpty())
        return std::nullopt;
    bool ok = false;
    const double points = parts[1].toDouble(&ok);
    if (!ok || !std::isfinite(points) || points <= 0 || points > kMaxFontPoints)
        return std::nullopt;
    QFont font(parts[0].toString());
    font.setPointSizeF(points);
    // Style words may come in either order but in lower case only; an unknown word refuses the
    // whole font.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (parts[i] == u"bold")
            font.setBold(true);
        else if (parts[i] == u"italic")
            font.setItalic(true);
        else
            return std::nullopt;
    }
    return font;
}

QString fontText(const QFont &font)
{
    QString text = font.family() + QStringLiteral(", ") + numberText(font.pointSizeF());
    if (font.bold())
        text += QStringLiteral(", bold");
    if (font.italic())
        text += QStringLiteral(", italic");
    return text;
}

}  // namespace skintext
