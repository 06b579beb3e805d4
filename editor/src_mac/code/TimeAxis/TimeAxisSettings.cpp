/*
 * Reads the timeline's skin settings from a property list and lays out the rows from them. load
 * overwrites a member only when its new value passes the checks, so the defaults or earlier values
 * stay in force otherwise. Heights are kept as text and go through leadingIntValue both when load
 * checks them and when rowFrames shares out the container's height in proportion.
 */
#include "TimeAxisSettings.h"

#include "PropertyList.h"

#include <QVariantMap>

#include <climits>

namespace {

const char kSettingsName[] = "VRXComponent-setting";
const char kAxisKey[] = "VRXTimeAxis";
constexpr qsizetype kEntries = 5;

// The entries of a comma-separated setting, or none when it is not a text of
// five entries.
std::optional<QStringList> fiveEntries(const QVariantMap &dict, const char *key)
{
    const QVariant v = dict.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    // Empty parts are kept and counted, so "17,,46,46,33" passes as five entries and its second
    // height reads as 0.
    const QStringList list = v.toString().split(QLatin1Char(','));
    if (list.size() != kEntries)
        return std::nullopt;
    return list;
}

}  // namespace

int leadingIntValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    // Capping at INT_MAX after each digit keeps the next multiplication within long long and the
    // result within int, however long the number; " -12px" gives -12.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), INT_MAX);
    return int(negative ? -value : value);
}

const QStringList &TimeAxisSettings::rowNames()
{
    static const QStringList names{"nil", "AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"};
    return names;
}

const QStringList &TimeAxisSettings::defaultHeights()
{
    static const QStringList heights{"17", "40", "46", "46", "33"};
    return heights;
}

const QStringList &TimeAxisSettings::defaultTypes()
{
    static const QStringList types{"none", "VRXtime_Video_pbtype", "VRXtime_Video_pbtype", "VRXtime_Text_pbtype",
                                   "VRXtime_Audio_pbtype"};
    return types;
}

QString TimeAxisSettings::backgroundImageName(double visibleHeight)
{
    return visibleHeight >= kTallTimeline ? QStringLiteral("VRXTimeAxis_Bg2.png")
                                          : QStringLiteral("VRXTimeAxis_Bg.png");
}

bool TimeAxisSettings::load(const QString &folder, double visibleHeight)
{
    const propertylist::ReadResult file =
        propertylist::readFile(QStringLiteral("%1%2.plist").arg(folder, QLatin1String(kSettingsName)));
    if (!file.ok() || file.value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant axis = file.value.toMap().value(QLatin1String(kAxisKey));
    if (axis.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap dict = axis.toMap();
    std::optional<QStringList> heights;
    if (visibleHeight >= kTallTimeline)
        heights = fiveEntries(dict, "axisHeightArr2");
    // This covers a short timeline as well as a tall one whose own list is absent or malformed.
    if (!heights)
        heights = fiveEntries(dict, "axisHeightArr");
    // Heights are taken whole or not at all: one negative entry keeps the present list, and a tall
    // timeline's rejected list does not fall back to "axisHeightArr".
    if (heights) {
        bool negative = false;
        for (const QString &h : *heights)
            negative = negative || leadingIntValue(h) < 0;
        if (!negative)
            axisHeightArr = *heights;
    }
    if (auto types = fiveEntries(dict, "axispbTypeArr"))
        axispbTypeArr = *types;
    if (auto c = propertylist::colorFromHexString(dict.value("bgColor").toString()))
        bgColor = *c;
    if (auto c = propertylist::colorFromHexString(dict.value("lineColor").toString()))
        lineColor = *c;
    return true;
}

TimeAxisSettings::RowFrames TimeAxisSettings::rowFrames(const QRectF &bounds) const
{
    QStringList heights = axisHeightArr;
    // Five entries of up to INT_MAX each would overflow an int sum.
    long long total = 0;
    for (const QString &h : heights)
        total += leadingIntValue(h);
    // The member is public, so its length is checked again here before the indexing below; a
    // positive total also keeps the divisions valid.
    if (heights.size() != kEntries || total <= 0) {
        heights = defaultHeights();
        total = 0;
        for (const QString &h : heights)
            total += leadingIntValue(h);
    }
    RowFrames result;
    const double H = bounds.height();
    double y = 0;
    // Runs from the last entry up, with y as the top of what is stacked so far. The default
    // heights total 182, so in bounds 364 tall the rows are 66, 92, 92 and 80 high from the
    // bottom, and the ruler takes the last 34 at y 330.
    for (qsizetype i = kEntries - 1; i >= 1; --i) {
        const double h = double(leadingIntValue(heights[i])) / double(total) * H;
        result.frames[size_t(i)] = QRectF(bounds.x(), y, bounds.width(), h);
        y += h;
    }
    result.frames[0] = QRectF(bounds.x(), y, bounds.width(), double(leadingIntValue(heights[0])) / double(total) * H);
    return result;
}
