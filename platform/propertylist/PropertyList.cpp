/*
 * Converts property lists into Qt variants, and the text forms of sizes, rectangles and colours
 * into Qt values. readFile checks the path and size and passes the bytes to readData, which has
 * the list measured before libplist may parse it; valueOf then copies the parsed tree node by
 * node. The result therefore holds nothing of the tree, which is freed when readData returns. The
 * text and number helpers below work on their own, without libplist.
 */
#include "PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace propertylist {
namespace {

// What a parsed list may become: nesting and expanded size (see ListBounds).
constexpr int kMaxListDepth = 32;
constexpr uint64_t kMaxExpandedBytes = uint64_t(64) << 20;
// Seconds from 1 January 1970 to 1 January 2001, the epoch of list dates.
constexpr qint64 kListEpochOffset = 978307200;

// plist_t is a plain pointer to void, so the unique_ptr needs this deleter; it is not called for a
// null root.
struct ListFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using ListPtr = std::unique_ptr<void, ListFree>;

QString stringOf(plist_t node)
{
    char *text = nullptr;
    if (plist_get_node_type(node) == PLIST_KEY)
        plist_get_key_val(node, &text);
    else
        plist_get_string_val(node, &text);
    // libplist hands out a copy that the caller must free. If it gives none, the result is an
    // empty string, not a null one.
    QString value = text ? QString::fromUtf8(text) : QString("");
    free(text);
    return value;
}

// Nesting is bounded by the scan before parsing: the recursion is too.
QVariant valueOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t raw = 0;
        plist_get_uint_val(node, &raw);
        // The 64 bits are taken as signed, so a pattern of all ones reads as -1.
        return qint64(raw);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING:
    case PLIST_KEY:
        return stringOf(node);
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        // The pointer leads into the node, so the bytes are copied here and not freed.
        return bytes ? QByteArray(bytes, qsizetype(length)) : QByteArray("");
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The offset is 64 bits wide, which keeps the product from overflowing. For sec 1 and usec
        // 500000 this gives 978307201 * 1000 + 500 = 978307201500; dates before 2001 have a
        // negative sec.
        const qint64 ms = (kListEpochOffset + sec) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        // Unsigned, so that a caller can tell a UID from an integer, which comes back as qint64.
        return quint64(uid);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item)
                break;
            list.append(valueOf(item));
        }
        free(it);
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the dictionary. The key is a copy to free on both ways
            // out, while the item stays the dictionary's own.
            if (!item) {
                free(key);
                break;
            }
            // The map sorts by key, so the list's own order is lost, and a repeated key keeps its
            // last value.
            map.insert(QString::fromUtf8(key ? key : ""), valueOf(item));
            free(key);
        }
        free(it);
        return map;
    }
    default:
        return {};
    }
}

// A number as the platform's text forms write it.
const QString kNumber = QStringLiteral(R"(\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*)");

// The shortest text that reads back as the same double: 12.0 becomes "12" and 0.1 stays "0.1".
QString numberText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

ReadResult readData(const QByteArray &data)
{
    ReadResult result;
    if (data.isEmpty()) {
        result.error = ReadError::malformed;
        return result;
    }
    if (data.size() > kMaxFileBytes) {
        result.error = ReadError::tooLarge;
        return result;
    }
    // This has to come before the parse, which builds the whole tree: a small binary list can
    // refer to one object many times, and each reference counts towards the expanded size.
    if (!listWithinBounds(data.constData(), size_t(data.size()), ListBounds{kMaxListDepth, kMaxExpandedBytes})) {
        result.error = ReadError::malformed;
        return result;
    }
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    ListPtr owner(root);
    if (!root) {
        result.error = ReadError::malformed;
        return result;
    }
    result.value = valueOf(root);
    return result;
}

ReadResult readFile(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    // A folder counts as missing too.
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        result.error = ReadError::missing;
        return result;
    }
    if (info.size() > kMaxFileBytes) {
        result.error = ReadError::tooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = ReadError::unreadable;
        return result;
    }
    // The file may have grown since it was looked at: read one byte more
    // than allowed to know.
    const QByteArray data = file.read(kMaxFileBytes + 1);
    // A failed read can also return no bytes; the error state tells it from an empty file, which
    // readData reports as malformed.
    if (file.error() != QFileDevice::NoError) {
        result.error = ReadError::unreadable;
        return result;
    }
    return readData(data);
}

const char *errorText(ReadError error)
{
    // Without a default case a compiler can warn when a new error has no text; the return below
    // covers values outside the enum.
    switch (error) {
    case ReadError::none: return "no error";
    case ReadError::missing: return "no such file";
    case ReadError::unreadable: return "the file cannot be read";
    case ReadError::tooLarge: return "the file is too large";
    case ReadError::malformed: return "not a property list, or one nested too deep or too large";
    }
    return "unknown error";
}

std::optional<QSizeF> sizeFromString(const QString &text)
{
    // kNumber brings one capture group each time, so the groups count from 1 in reading order: "{
    // 12, .5 }" gives 12 by 0.5. The pattern is built at the first call, which must come after
    // kNumber is initialised, so not from another file's static initialiser.
    static const QRegularExpression form(QStringLiteral(R"(^\s*\{)") + kNumber + ',' + kNumber +
                                         QStringLiteral(R"(\}\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

std::optional<QRectF> rectFromString(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*\{\s*\{)") + kNumber + ',' + kNumber +
                                         QStringLiteral(R"(\}\s*,\s*\{)") + kNumber + ',' + kNumber +
                                         QStringLiteral(R"(\}\s*\}\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                  m.captured(4).toDouble());
}

QString stringFromSize(const QSizeF &size)
{
    // Finite sizes written here read back equal through sizeFromString.
    return QStringLiteral("{%1, %2}").arg(numberText(size.width()), numberText(size.height()));
}

QString stringFromRect(const QRectF &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(numberText(rect.x()), numberText(rect.y()), numberText(rect.width()), numberText(rect.height()));
}

std::optional<QColor> colorFromHexString(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    if ((text.size() != 6 && text.size() != 8) || !hex.match(text).hasMatch())
        return std::nullopt;
    // The order is alpha, red, green, blue. Six digits fill from index 1 and leave alpha at 255:
    // "FF8000" gives 255, 255, 128, 0. Eight digits start with alpha: "80FF0000" gives 128, 255,
    // 0, 0, a half-transparent red.
    int pairs[4] = {255, 0, 0, 0};
    const int first = text.size() == 8 ? 0 : 1;
    for (int i = 0; i < text.size() / 2; ++i) {
        pairs[first + i] = text.mid(i * 2, 2).toInt(nullptr, 16);
    }
    return QColor::fromRgbF(pairs[1] / 255.0f, pairs[2] / 255.0f, pairs[3] / 255.0f, pairs[0] / 255.0f);
}

std::int32_t integerValue(const QVariant &value)
{
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    const auto clamp = [&](double v) -> std::int32_t {
        // NaN would pass through std::clamp unchanged, and converting it to an integer is
        // undefined. Infinities are clamped like other large values: 3e9 gives 2147483647, while
        // 3.9 gives 3 and -3.9 gives -3.
        if (std::isnan(v))
            return 0;
        return std::int32_t(std::trunc(std::clamp(v, kMin, kMax)));
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
        // A double rounds integers beyond 2^53, but those lie far outside the 32-bit range and end
        // at a limit anyway.
        return clamp(double(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return clamp(double(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return clamp(value.toDouble());
    case QMetaType::QString: {
        // Only the leading whole number counts: " 42px" gives 42, "3.9" gives 3 and "px" gives 0.
        static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?[0-9]+)"));
        const QRegularExpressionMatch match = leading.match(value.toString());
        // As a real, a long run of digits is large (or infinite), never wrapped.
        return match.hasMatch() ? clamp(match.captured(1).toDouble()) : 0;
    }
    default:
        // Lists, maps, dates, raw data and an invalid variant all end here.
        return 0;
    }
}

}  // namespace propertylist
