#pragma once
// Property lists as plain values, and the platform's text forms that skin
// descriptors hold in them.
//
// A property list (XML or binary, told apart by its first bytes as libplist
// does) reads as a QVariant: a dictionary is a QVariantMap, an array a
// QVariantList, a string a QString, an integer a qint64, a real a double, a boolean a bool, data a
// QByteArray, a date a QDateTime (UTC) and a UID a quint64. Its raw bytes are
// scanned before libplist parses them, so a crafted file neither overflows
// the stack nor expands into gigabytes; such a file reads as an error.
//
// Callers: the timeline's and the lists' skin descriptors, the keyed-archive
// reader (the bounds scan). Reentrant; any thread.
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace propertylist {

// Files larger than this are refused unread (bytes).
inline constexpr qint64 kMaxFileBytes = qint64(16) << 20;

enum class ReadError {
    none,
    missing,      // no such file, or not a regular file
    unreadable,   // it cannot be opened or read
    tooLarge,     // larger than kMaxFileBytes
    // not a property list, or one that would nest too deep or expand too
    // far when parsed (the scan cannot tell a cut binary list from a crafted one)
    malformed,
};

struct ReadResult {
    ReadError error = ReadError::none;
    QVariant value;  // null unless error is none
    bool ok() const { return error == ReadError::none; }
};

// The property list in a file.
ReadResult readFile(const QString &path);
// The property list in memory.
ReadResult readData(const QByteArray &data);
// Short English text for an error, for logs and messages.
const char *errorText(ReadError error);

// The platform's rectangle text "{{x, y}, {w, h}}" and size text "{w, h}":
// braces, numbers (with an optional sign, decimals and exponent) and commas,
// spaces allowed between them. Anything else gives no value.
std::optional<QRectF> rectFromString(const QString &text);
std::optional<QSizeF> sizeFromString(const QString &text);
// The same forms written, with the shortest decimal form of each number.
QString stringFromRect(const QRectF &rect);
QString stringFromSize(const QSizeF &size);

// A skin colour: six hexadecimal digits RRGGBB (opaque) or eight AARRGGBB,
// each pair / 255 a device RGB component. Any other length or a character
// that is no hexadecimal digit gives no colour.
std::optional<QColor> colorFromHexString(const QString &text);

// The platform's integer conversion of a list value, as skin descriptors
// read their numbers: a number truncated toward zero, a boolean 0 or 1, a
// string's leading integer (white space, an optional sign and digits:
// "12px" gives 12, "3.9" gives 3). Anything else, and a string without
// leading digits, gives 0. Clamped to the 32-bit range.
std::int32_t integerValue(const QVariant &value);

// ---- Bounds of a raw property list -----------------------------------------
// libplist builds its tree recursively from a binary list (and frees any tree
// recursively), and builds a new node for every reference to a shared object
// of a binary list. These scans follow the same structure as libplist does,
// without building anything and without recursion, and say whether the tree
// would stay within the bounds.

// Estimated memory of one node of libplist's tree (the node and its data
// record with their allocation overhead), in bytes.
inline constexpr uint64_t kListNodeBytes = 96;

struct ListBounds {
    int maxDepth = 0;               // arrays and dictionaries (elements of an XML list) inside each other
    uint64_t maxExpandedBytes = 0;  // estimated bytes of the parsed tree, every use of a shared object counted
};

// A binary property list ("bplist00") whose trailer, offset table and object
// references can be followed, without a reference cycle, within the bounds.
// False for anything else, including what libplist would reject anyway.
bool binaryListWithinBounds(const char *data, size_t size, const ListBounds &bounds);

// An XML text whose elements nest no deeper than bounds.maxDepth and whose
// elements and text fit bounds.maxExpandedBytes. Comments, CDATA sections,
// processing instructions and declarations are passed over as libplist
// passes over them, each ending at its first end mark, so that no tag is
// ever passed over that libplist reads.
bool xmlListWithinBounds(const char *data, size_t size, const ListBounds &bounds);

// The scan that libplist's own choice of parser calls for: binary for data
// starting with "bplist00", XML for anything else.
inline bool listWithinBounds(const char *data, size_t size, const ListBounds &bounds)
{
    constexpr char kBinaryMagic[] = "bplist00";
    constexpr size_t kMagicBytes = sizeof(kBinaryMagic) - 1;
    if (data && size >= kMagicBytes && std::memcmp(data, kBinaryMagic, kMagicBytes) == 0)
        return binaryListWithinBounds(data, size, bounds);
    return xmlListWithinBounds(data, size, bounds);
}

}  // namespace propertylist
