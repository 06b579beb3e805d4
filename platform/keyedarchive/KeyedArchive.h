#pragma once
// Keyed archives in the keyed-archiver property-list layout.
//
// An archive is a binary property list holding "$archiver", "$version",
// "$top" (the root object under the key "root") and "$objects" ("$null"
// first, then every object once, referenced by UID, plus one class record
// per class with "$classname" and "$classes"). Objects are written once and
// referenced by identity, so shared objects and cycles come back as such.
//
// Reading is typed: only registered classes are created, a field that holds
// an object of another class than the reader asks for reads as null, nesting
// depth, object count, expanded size and decoded pixels are bounded (Limits),
// and a malformed archive reads as null. Each object of "$objects" is found
// by its UID in constant time and decoded once: shared strings, data and
// images are shared by the values read.
//
// Not thread-safe per archive; separate archives may be read or written on
// different threads. Class registration is guarded by a lock.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace keyedarchive {

class Encoder;
class Decoder;
class Writer;
class Reader;

// Base of every class that can be the object of a keyed archive. Each
// subclass writes and reads its fields under keys equal to the field names.
class Archivable {
public:
    virtual ~Archivable() = default;
    // Name stored in the class record ("VideoInfo").
    virtual QString className() const = 0;
    // "$classes" of the class record, most derived first.
    virtual QStringList classHierarchy() const { return {className(), QStringLiteral("NSObject")}; }
    virtual void encodeWithCoder(Encoder &coder) const = 0;
    virtual void initWithCoder(Decoder &coder) = 0;
    // Drops the object's references to other objects. The reader calls it on
    // every object of an archive it rejects, so that a class whose fields can
    // form a retained cycle does not keep a half-read graph alive.
    virtual void dropReferences() {}
};
using ArchivablePtr = std::shared_ptr<Archivable>;

// A font as archived: its name and point size.
struct ArchivedFont {
    QString name;
    double pointSize = 0;
    bool operator==(const ArchivedFont &) const = default;
};

// A loosely typed value for arrays and dictionaries of mixed contents.
// Arrays and dictionaries are values (written afresh at every use); objects
// (ArchivablePtr) keep their identity.
struct Value;
using ValueArray = std::vector<Value>;
struct ValueDictionary {
    std::vector<QString> keys;
    std::vector<Value> values;
};
struct Value {
    using Storage = std::variant<std::monostate, bool, int64_t, double, QString, QByteArray, ValueArray,
                                 ValueDictionary, ArchivablePtr>;
    Storage v;
    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
};
// Deep equality; objects compare by identity.
bool operator==(const Value &a, const Value &b);
bool operator==(const ValueDictionary &a, const ValueDictionary &b);

// Handed to Archivable::encodeWithCoder; writes the fields of one object.
class Encoder {
public:
    void encodeInt32(const char *key, int32_t value);
    void encodeInt64(const char *key, int64_t value);
    void encodeBool(const char *key, bool value);
    void encodeFloat(const char *key, float value);
    void encodeDouble(const char *key, double value);
    // A null string or null data is stored as a reference to "$null".
    void encodeString(const char *key, const QString &value);
    void encodeData(const char *key, const QByteArray &value);
    // Stored once per archive; later uses refer to the same entry.
    void encodeObject(const char *key, const Archivable *object);
    void encodeValue(const char *key, const Value &value);
    template <class T>
    void encodeObjects(const char *key, const std::vector<std::shared_ptr<T>> &objects)
    {
        Value value;
        auto &array = value.v.template emplace<ValueArray>();
        array.reserve(objects.size());
        for (const auto &object : objects)
            array.emplace_back().v = ArchivablePtr(object);
        encodeValue(key, value);
    }
    // An image is an "NSImage" object holding PNG data; a null image is "$null".
    void encodeImage(const char *key, const QImage &image);
    // An "NSColor" in calibrated RGB; an invalid colour is "$null".
    void encodeColor(const char *key, const QColor &color);
    // An "NSFont" with its name and size; no font is "$null".
    void encodeFont(const char *key, const std::optional<ArchivedFont> &font);

private:
    friend class Writer;
    Encoder(Writer &writer, void *dict) : writer_(writer), dict_(dict) {}
    Writer &writer_;
    void *dict_;
};

// Handed to Archivable::initWithCoder; reads the fields of one object.
// Absent keys and values of the wrong kind read as 0, false, null or empty.
class Decoder {
public:
    bool containsValueForKey(const char *key) const;
    int32_t decodeInt32(const char *key);
    int64_t decodeInt64(const char *key);
    bool decodeBool(const char *key);
    float decodeFloat(const char *key);
    double decodeDouble(const char *key);
    QString decodeString(const char *key);
    QByteArray decodeData(const char *key);
    // Any registered class; null for anything else.
    ArchivablePtr decodeObject(const char *key);
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const char *key)
    {
        return std::dynamic_pointer_cast<T>(decodeObject(key));
    }
    // An array whose every element is a T; empty when the key is absent, is no
    // array, or holds anything else.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectsOfClass(const char *key)
    {
        return objectsOfClass<T>(decodeValue(key)).value_or(std::vector<std::shared_ptr<T>>{});
    }
    // decodeObjectsOfClass for a field the object cannot do without as it
    // is: an absent key or a reference to "$null" reads as empty, but
    // anything else that is not an array of T (another kind of value, an
    // array whose contents are no list, an element that is no T) rejects the
    // whole archive (fail()), with a reason that names the field by `label`
    // (by its key when empty) and says what was found there.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectsOfClassOrFail(const char *key, const QString &label = {})
    {
        if (isAbsentOrNull(key) || !isListOfReferences(key, label))
            return {};
        const Value value = decodeValue(key);
        size_t wrongElement = 0;
        std::optional<std::vector<std::shared_ptr<T>>> objects = objectsOfClass<T>(value, &wrongElement);
        if (!objects)
            failOnList(key, label, value, wrongElement);
        return objects.value_or(std::vector<std::shared_ptr<T>>{});
    }
    // Rejects the archive being read: it reads as null, as a malformed one.
    // The first reason given is the archive's (unarchiveObjectWithData).
    void fail(const QString &reason = {});
    // A key of the object that is not one of `known` and is `key` with one
    // byte changed, added or left out: the misspelling of `key` when `key`
    // itself is missing. Empty when there is none.
    QString nearMissOf(const char *key, const QStringList &known) const;
    Value decodeValue(const char *key);
    QImage decodeImage(const char *key);
    QColor decodeColor(const char *key);
    std::optional<ArchivedFont> decodeFont(const char *key);

private:
    friend class Reader;
    Decoder(Reader &reader, void *dict) : reader_(reader), dict_(dict) {}
    // The objects of an array value when every element is a T; else the
    // index of the first element that is none in *wrongElement.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> objectsOfClass(const Value &value,
                                                                         size_t *wrongElement = nullptr)
    {
        auto *array = std::get_if<ValueArray>(&value.v);
        if (!array)
            return std::nullopt;
        std::vector<std::shared_ptr<T>> result;
        result.reserve(array->size());
        for (const Value &element : *array) {
            auto *object = std::get_if<ArchivablePtr>(&element.v);
            std::shared_ptr<T> typed = object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
            if (!typed) {
                if (wrongElement)
                    *wrongElement = result.size();
                return std::nullopt;
            }
            result.push_back(std::move(typed));
        }
        return result;
    }
    // Whether the key is absent or refers to "$null".
    bool isAbsentOrNull(const char *key) const;
    // Whether the key refers to an archived array whose contents are a list
    // of references to entries; else fails the archive (failOnList).
    bool isListOfReferences(const char *key, const QString &label);
    // fail() for a list field that read as `value` (for an array: its element
    // wrongElement is amiss), naming what the file holds.
    void failOnList(const char *key, const QString &label, const Value &value, size_t wrongElement);
    void *node(const char *key) const;
    // The record that the key refers to when it is of that built-in class.
    void *recordOfClass(const char *key, const char *className) const;
    Reader &reader_;
    void *dict_;
};

using Factory = std::function<ArchivablePtr()>;
// Makes a class known to the reader. Registering a name again replaces its factory.
void registerClass(const QString &className, Factory factory);
template <class T>
void registerClass()
{
    registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
bool isClassRegistered(const QString &className);

// What one archive may make the reader do. The bytes and pixels allowed grow
// with the archive: a fixed allowance plus so much per byte of the archive.
// An archive past any of them reads as null, before libplist parses it where
// the raw bytes tell (nesting of the property list, its expanded tree).
struct Limits {
    int maxDepth = 256;              // nested objects, arrays and dictionaries
    uint32_t maxObjects = 1u << 20;  // entries of "$objects"
    uint64_t maxVisits = 1u << 22;   // values decoded in one archive
    int maxListDepth = 32;           // arrays and dictionaries nested in the property list itself
    // Bytes of the parsed property list, and bytes of the strings and data
    // decoded, each use of a shared one counted.
    uint64_t expandedBytes = uint64_t(64) << 20;
    uint64_t expandedBytesPerByte = 128;
    uint64_t maxImagePixels = uint64_t(1) << 24;  // of one image (4096 x 4096)
    // Pixels of all images decoded; an image shared by several fields is
    // decoded once and counted once.
    uint64_t imagePixels = uint64_t(1) << 26;
    uint64_t imagePixelsPerByte = 16;
    // UTF-16 units of one string (a name, a path, a caption): four times the
    // longest path the system takes, far above any name or caption; a longer
    // string is cut there. Measuring and eliding a name of 100 MB held the
    // timeline for minutes; one of this length takes some tens of ms, one of
    // 65 536 about four times that, at every redraw of its item.
    qsizetype maxStringLength = qsizetype(1) << 14;
};

// The archive of a root object as a binary property list; empty for a null root.
QByteArray archivedDataWithRootObject(const Archivable *root);
// The root object of an archive, whatever registered class it has; null when
// the data is no keyed archive, is malformed, or exceeds the limits. When an
// object's reading rejected the archive with a reason (Decoder::fail), that
// reason goes to *failure; otherwise *failure is left empty.
ArchivablePtr unarchiveObjectWithData(const QByteArray &data, const Limits &limits = {},
                                      QString *failure = nullptr);
// The root object when it is a T, else null.
template <class T>
std::shared_ptr<T> unarchiveObjectOfClass(const QByteArray &data, const Limits &limits = {},
                                          QString *failure = nullptr)
{
    return std::dynamic_pointer_cast<T>(unarchiveObjectWithData(data, limits, failure));
}

}  // namespace keyedarchive
