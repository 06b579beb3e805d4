/*
 * Turns the bytes of a keyed archive into objects. unarchiveObjectWithData checks the size and
 * bounds of the raw bytes, lets libplist build its tree, and hands "$objects" to a Reader that
 * starts at the root's UID. From there control alternates: the Reader creates an object and calls
 * its initWithCoder with a Decoder over that record, and the Decoder's calls lead back into the
 * Reader for each referenced entry. The Reader holds the state they share: the caches by UID, the
 * nesting depth, the remaining budgets and a failure flag that stays set. Once that flag is set,
 * further decoding yields nulls and the root is discarded at the end.
 */
#include "KeyedArchiveInternal.h"
#include "PropertyList.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace keyedarchive {
namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Reinterprets the unsigned 64 bits as signed, so a stored 0xFFFFFFFFFFFFFFFF comes back as -1. A
// node of another type leaves raw at 0.
int64_t integerOf(plist_t node)
{
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    return static_cast<int64_t>(raw);
}

// Widens the numeric kinds to a double, booleans as 1 or 0. NaN and infinity pass through
// unchanged, so callers that need a finite number must test for it.
std::optional<double> numberOf(plist_t node)
{
    if (!node)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_UINT:
        return static_cast<double>(integerOf(node));
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b ? 1.0 : 0.0;
    }
    default:
        return std::nullopt;
    }
}

QByteArray dataOf(plist_t node)
{
    uint64_t length = 0;
    const char *bytes = plist_get_data_ptr(node, &length);
    // Returns an empty array that is not null, which keeps empty data distinct from absent data (a
    // null QByteArray).
    if (!bytes)
        return QByteArray("");
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

// The nodes of a list in order, walked once (libplist finds an item by its
// index by walking the list from its start).
std::vector<plist_t> itemsOf(plist_t list)
{
    std::vector<plist_t> items;
    if (!list || plist_get_node_type(list) != PLIST_ARRAY)
        return items;
    items.reserve(plist_array_get_size(list));
    plist_array_iter it = nullptr;
    plist_array_new_iter(list, &it);
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(list, it, &item);
        if (!item)
            break;
        items.push_back(item);
    }
    // The iterator is allocated by libplist and belongs to the caller; the items stay owned by the
    // tree.
    free(it);
    return items;
}

bool isArrayClass(const QString &name)
{
    return isOneOf(name, {"NSArray", "NSMutableArray"});
}

// Whether a and b differ by one byte: one changed, added or left out.
bool oneByteApart(std::string_view a, std::string_view b)
{
    // Puts the longer text in a, so that one added byte and one missing byte become the same case.
    if (a.size() < b.size())
        std::swap(a, b);
    if (a == b || a.size() - b.size() > 1)
        return false;
    size_t i = 0;
    while (i < b.size() && a[i] == b[i])
        ++i;
    // Skips the first differing byte in a, and in b as well when the lengths match, then requires
    // the rests to be equal. For "names" and "nmes" i is 1, and "mes" equals "mes". Two swapped
    // letters count as two changes: "title" and "titel" first differ at 3, leaving "e" against
    // "l".
    return a.substr(i + 1) == b.substr(a.size() == b.size() ? i + 1 : i);
}

// The words for a number found where something else belongs.
QString numberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("the value NaN (not a number)");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("the number infinity") : QStringLiteral("the number minus infinity");
    return QStringLiteral("the number %1").arg(d);
}

// "1 entry", "2 entries".
QString entries(uint32_t count)
{
    return count == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(count);
}

// Characters of a text quoted in a failure's reason.
constexpr qsizetype kQuotedTextMax = 40;

// An unsigned sum that wrapped is smaller than either operand; it becomes the maximum, so a huge
// limit does not turn into a tiny one.
uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a + b < a ? UINT64_MAX : a + b;
}

// Gives fixed + perByte * bytes, held at UINT64_MAX on overflow. With the default limits an
// archive of 1 MiB may expand to 64 MiB + 128 * 1 MiB = 192 MiB.
uint64_t allowance(uint64_t fixed, uint64_t perByte, qsizetype bytes)
{
    const uint64_t n = static_cast<uint64_t>(bytes);
    return saturatingAdd(fixed, perByte != 0 && n > UINT64_MAX / perByte ? UINT64_MAX : perByte * n);
}

}  // namespace

Reader::Reader(plist_t objects, const Limits &limits, uint64_t budget, uint64_t pixelBudget)
    : nodes_(itemsOf(objects)), limits_(limits), budget_(budget), pixelBudget_(pixelBudget)
{
    // One slot per entry, so a UID that passed objectAt is also a valid index into cache_.
    cache_.resize(nodes_.size());
}

// After a failure cache_ still holds each object created during the reading, finished or not.
// Having them drop their references breaks cycles of shared_ptr that would otherwise never be
// freed. After a success the objects are left as they are, since the caller now owns the graph.
Reader::~Reader()
{
    if (failed_)
        for (const ArchivablePtr &object : cache_)
            if (object)
                object->dropReferences();
}

// Opens one nesting level and counts one value. Each true result must be matched by one leave();
// after false the depth is unchanged and leave() must not be called. With maxDepth 256, the 256th
// nested level still opens and the 257th fails the archive.
bool Reader::enter()
{
    if (failed_ || !visit())
        return false;
    if (depth_ >= limits_.maxDepth) {
        fail(QStringLiteral("It nests its values more than %1 levels deep, deeper than any archive we write.")
                 .arg(limits_.maxDepth));
        return false;
    }
    ++depth_;
    return true;
}

bool Reader::visit()
{
    if (failed_)
        return false;
    if (++visits_ > limits_.maxVisits) {
        fail(QStringLiteral("It holds more than %1 values, more than any archive we write.").arg(limits_.maxVisits));
        return false;
    }
    // Each value also costs its own size, so a long array of nulls or small numbers uses up the
    // budget even though it holds no text or data.
    return charge(sizeof(Value));
}

bool Reader::charge(uint64_t bytes)
{
    if (failed_)
        return false;
    // Compared before subtracting: budget_ is unsigned and would wrap to a huge allowance if it
    // went below zero.
    if (bytes > budget_) {
        fail(QStringLiteral("Its values take more memory than an archive of its size can hold."));
        return false;
    }
    budget_ -= bytes;
    return true;
}

// UID 0 is in range and gives the "$null" node, so callers deal with 0 beforehand. A UID past the
// table fails the reading through failed_ directly, which leaves the reason empty; a reason given
// later is not taken up.
plist_t Reader::objectAt(uint64_t uid)
{
    if (uid >= nodes_.size()) {
        failed_ = true;
        return nullptr;
    }
    return nodes_[uid];
}

// Expects a dictionary node. An empty result means the record names no class, which objectForUid
// and valueForUid treat as a failure of the archive.
QString Reader::classNameAt(plist_t record)
{
    auto classUid = uidOf(plist_dict_get_item(record, "$class"));
    if (!classUid)
        return {};
    auto known = classNames_.find(*classUid);
    if (known != classNames_.end())
        return known->second;
    plist_t classRecord = objectAt(*classUid);
    QString name;
    if (classRecord && plist_get_node_type(classRecord) == PLIST_DICT)
        name = stringOf(plist_dict_get_item(classRecord, "$classname"));
    // An empty name is remembered too, so a broken class record is looked at once however many
    // objects refer to it.
    classNames_.emplace(*classUid, name);
    return name;
}

// Creates the object at uid on its first use and returns the same pointer on later uses, which is
// how shared objects stay shared. An entry that is no dictionary, or whose class is not
// registered, reads as null without failing the archive; a record without a class name fails it.
ArchivablePtr Reader::objectForUid(uint64_t uid)
{
    if (uid == 0 || failed_)
        return nullptr;
    plist_t record = objectAt(uid);
    if (!record)
        return nullptr;
    // A hit costs neither depth nor budget. It may return an object whose initWithCoder is still
    // running further up the stack, so an initWithCoder must not rely on the fields of the objects
    // it decodes.
    if (cache_[uid])
        return cache_[uid];
    if (plist_get_node_type(record) != PLIST_DICT)
        return nullptr;
    QString name = classNameAt(record);
    if (name.isEmpty()) {
        failed_ = true;
        return nullptr;
    }
    ArchivablePtr object = createRegistered(name);
    if (!object || !enter())
        return nullptr;
    // Cached before its fields are read, so that a cycle leads back to it.
    cache_[uid] = object;
    // The decoder lives only for this call and points into the libplist tree; the object must not
    // keep it.
    Decoder decoder(*this, record);
    object->initWithCoder(decoder);
    leave();
    return object;
}

// An empty className stands for a plain string or data entry; otherwise the record's class decides
// between "NS.string" and "NS.data". A record whose contents have the wrong type is cached as a
// null value. The pointer returned leads into leaves_, whose elements stay in place when the map
// grows; it is null once the budget is spent.
const Value *Reader::leafForUid(uint64_t uid, plist_t node, const QString &className)
{
    auto known = leaves_.find(uid);
    if (known == leaves_.end()) {
        Value value;
        if (className.isEmpty()) {
            value = valueForNode(node);
        } else if (isOneOf(className, {"NSString", "NSMutableString"})) {
            plist_t text = plist_dict_get_item(node, "NS.string");
            if (text && plist_get_node_type(text) == PLIST_STRING)
                value = Value{stringOf(text, limits_.maxStringLength)};
        } else {
            plist_t bytes = plist_dict_get_item(node, "NS.data");
            if (bytes && plist_get_node_type(bytes) == PLIST_DATA)
                value = Value{dataOf(bytes)};
        }
        known = leaves_.emplace(uid, std::move(value)).first;
    }
    // Every use counts in full: whoever takes it may copy it.
    uint64_t bytes = 0;
    // Text is charged at two bytes per UTF-16 unit: a string of 1000 units used three times costs
    // 6000 bytes, though it is stored once.
    if (auto *text = std::get_if<QString>(&known->second.v))
        bytes = uint64_t(text->size()) * sizeof(QChar);
    else if (auto *data = std::get_if<QByteArray>(&known->second.v))
        bytes = uint64_t(data->size());
    return charge(bytes) ? &known->second : nullptr;
}

// Written for use while a failure is being reported, so it reads nodes_ directly and goes through
// classOf, neither of which sets the failure flag. Recursion ends quickly because nested calls
// pass followReference as false, and a further reference is then only named. The wording matters
// to failOnList, which looks for the prefix "an array".
QString Reader::describe(plist_t node, bool followReference)
{
    if (!node)
        return QStringLiteral("nothing");
    switch (plist_get_node_type(node)) {
    case PLIST_UID: {
        const uint64_t uid = uidOf(node).value_or(0);
        if (uid == 0)
            return QStringLiteral("null");
        if (uid >= nodes_.size())
            return QStringLiteral("a reference to entry %1, which the file does not have").arg(uid);
        if (!followReference)
            return QStringLiteral("a single reference");
        plist_t entry = nodes_[uid];
        if (plist_get_node_type(entry) == PLIST_UID)
            return QStringLiteral("a reference to another reference");
        if (plist_get_node_type(entry) != PLIST_DICT)
            return describe(entry, false);
        const QString name = classOf(entry);
        if (name.isEmpty())
            return QStringLiteral("an entry without a class");
        if (isArrayClass(name)) {
            plist_t list = plist_dict_get_item(entry, "NS.objects");
            if (!list)
                return QStringLiteral("an array that has lost its contents");
            if (plist_get_node_type(list) != PLIST_ARRAY)
                return QStringLiteral("an array whose contents are %1, not a list").arg(describe(list, false));
            return QStringLiteral("an array of %1").arg(entries(plist_array_get_size(list)));
        }
        if (isOneOf(name, {"NSString", "NSMutableString"}))
            return describe(plist_dict_get_item(entry, "NS.string"), false);
        if (isOneOf(name, {"NSData", "NSMutableData"}))
            return describe(plist_dict_get_item(entry, "NS.data"), false);
        return QStringLiteral("an object of the class \u201c%1\u201d").arg(name);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return numberText(d);
    }
    case PLIST_UINT:
        return QStringLiteral("the number %1").arg(integerOf(node));
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b ? QStringLiteral("the value true") : QStringLiteral("the value false");
    }
    case PLIST_STRING: {
        // One unit more than is quoted is read, so that a text of exactly 40 units appears without
        // the ellipsis.
        QString text = stringOf(node, kQuotedTextMax + 1);
        if (text.size() > kQuotedTextMax)
            text = text.left(kQuotedTextMax) + QChar(0x2026);
        return QStringLiteral("the text \u201c%1\u201d").arg(text);
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        plist_get_data_ptr(node, &length);
        return QStringLiteral("a data block of %1 bytes").arg(length);
    }
    case PLIST_DATE:
        return QStringLiteral("a date");
    case PLIST_ARRAY:
        return QStringLiteral("a bare list of %1, not an archived array").arg(entries(plist_array_get_size(node)));
    case PLIST_DICT:
        return QStringLiteral("a bare dictionary");
    default:
        return QStringLiteral("a value of an unknown kind");
    }
}

QString Reader::classOf(plist_t entry)
{
    // Looked up without objectAt, which fails the reading: a reason for the
    // failure is being written.
    if (!entry || plist_get_node_type(entry) != PLIST_DICT)
        return {};
    auto classUid = uidOf(plist_dict_get_item(entry, "$class"));
    if (!classUid || !isEntry(*classUid))
        return {};
    plist_t record = nodes_[*classUid];
    return plist_get_node_type(record) == PLIST_DICT ? stringOf(plist_dict_get_item(record, "$classname"))
                                                     : QString();
}

plist_t Reader::arrayContents(plist_t node)
{
    auto uid = uidOf(node);
    if (!uid || !isEntry(*uid))
        return nullptr;
    plist_t entry = nodes_[*uid];
    // classOf gives "" for anything but a dictionary, so this test also makes sure that entry can
    // be searched for "NS.objects".
    if (!isArrayClass(classOf(entry)))
        return nullptr;
    plist_t list = plist_dict_get_item(entry, "NS.objects");
    return list && plist_get_node_type(list) == PLIST_ARRAY ? list : nullptr;
}

// Decodes the entry at uid by its node type and then by its class name. UID 0 is null and costs
// nothing; any other entry counts as one visit, and arrays, dictionaries and newly created objects
// count a second one through enter().
Value Reader::valueForUid(uint64_t uid)
{
    if (uid == 0 || failed_ || !visit())
        return {};
    plist_t node = objectAt(uid);
    if (!node)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        break;
    case PLIST_STRING:
    case PLIST_DATA: {
        const Value *leaf = leafForUid(uid, node, {});
        return leaf ? *leaf : Value{};
    }
    // Following such an entry would lead through valueForNode straight back here without an
    // enter() in between, so the depth limit would not stop a chain or loop of references.
    case PLIST_UID:
        return {};  // an entry is a value, never a reference to another entry
    default:
        return valueForNode(node);
    }
    QString name = classNameAt(node);
    if (name.isEmpty()) {
        failed_ = true;
        return {};
    }
    // Arrays and dictionaries are not cached: each use decodes them again, as they are values
    // without identity. An array that contains itself therefore nests until enter() refuses at
    // maxDepth, which fails the archive.
    if (isArrayClass(name)) {
        plist_t list = plist_dict_get_item(node, "NS.objects");
        // enter() stands last so that an early return for a bad list has no level to close.
        if (!list || plist_get_node_type(list) != PLIST_ARRAY || !enter())
            return {};
        ValueArray array;
        const std::vector<plist_t> elements = itemsOf(list);
        array.reserve(elements.size());
        for (plist_t item : elements) {
            auto element = uidOf(item);
            // An item that is no reference fails the whole archive. A reference to "$null" is kept
            // as a null element, so positions match those in the file. The break still reaches
            // leave() below.
            if (!element || failed_) {
                failed_ = true;
                break;
            }
            array.push_back(valueForUid(*element));
        }
        leave();
        return Value{std::move(array)};
    }
    if (isOneOf(name, {"NSDictionary", "NSMutableDictionary"})) {
        plist_t keys = plist_dict_get_item(node, "NS.keys");
        plist_t values = plist_dict_get_item(node, "NS.objects");
        // Keys and values are paired by position, so lists of different lengths read as null
        // rather than as shifted pairs.
        if (!keys || !values || plist_get_node_type(keys) != PLIST_ARRAY ||
            plist_get_node_type(values) != PLIST_ARRAY ||
            plist_array_get_size(keys) != plist_array_get_size(values) || !enter())
            return {};
        ValueDictionary dict;
        const std::vector<plist_t> keyItems = itemsOf(keys);
        const std::vector<plist_t> valueItems = itemsOf(values);
        for (size_t i = 0; i < keyItems.size() && i < valueItems.size() && !failed_; ++i) {
            auto keyUid = uidOf(keyItems[i]);
            auto valueUid = uidOf(valueItems[i]);
            if (!keyUid || !valueUid) {
                failed_ = true;
                break;
            }
            // A key that is not text drops its pair before the value is decoded, which keeps keys
            // and values equally long. Repeated keys are all kept, in file order.
            Value key = valueForUid(*keyUid);
            auto *keyText = std::get_if<QString>(&key.v);
            if (!keyText)
                continue;  // only text keys are kept
            dict.keys.push_back(*keyText);
            dict.values.push_back(valueForUid(*valueUid));
        }
        leave();
        return Value{std::move(dict)};
    }
    if (isOneOf(name, {"NSString", "NSMutableString", "NSData", "NSMutableData"})) {
        const Value *leaf = leafForUid(uid, node, name);
        return leaf ? *leaf : Value{};
    }
    // When the class is not registered this holds a null ArchivablePtr. Value::isNull() is false
    // for it, but objectsOfClass rejects it as an element.
    return Value{objectForUid(uid)};
}

QImage Reader::imageForDataUid(uint64_t uid)
{
    if (uid == 0 || failed_)
        return {};
    auto known = images_.find(uid);
    if (known != images_.end())
        return known->second;
    // Goes through valueForUid, so plain data and an NSData record both work, and the PNG bytes
    // are charged to the byte budget as well.
    const Value png = valueForUid(uid);
    QImage image;
    auto *bytes = std::get_if<QByteArray>(&png.v);
    if (bytes && !bytes->isEmpty()) {
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // The size from the image's header, before any pixel is decoded.
        const QSize size = reader.size();
        // An invalid size counts as 0 pixels, and then nothing is decoded. An image of 4096 x 4096
        // is exactly 1 << 24 pixels and just passes the default limit for one image. The product
        // is formed in 64 bits so that large header sizes do not overflow.
        const uint64_t pixels = size.isValid() ? uint64_t(size.width()) * uint64_t(size.height()) : 0;
        if (pixels > limits_.maxImagePixels || pixels > pixelBudget_) {
            failed_ = true;
            return {};
        }
        // Taken off before decoding, so an image that turns out broken has used its share too.
        pixelBudget_ -= pixels;
        if (pixels > 0)
            image = reader.read();
    }
    // Null images are stored as well, so data that does not decode is not tried again by the next
    // field.
    images_.emplace(uid, image);
    return image;
}

// Decodes a value as it stands in an object's field: a reference is resolved through valueForUid,
// the simple kinds are read in place. A bare list, dictionary or date reads as null.
Value Reader::valueForNode(plist_t node)
{
    if (!node)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_UID:
        return valueForUid(*uidOf(node));
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value{b != 0};
    }
    case PLIST_UINT:
        return Value{integerOf(node)};
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value{d};
    }
    case PLIST_STRING:
        return Value{stringOf(node, limits_.maxStringLength)};
    case PLIST_DATA:
        return Value{dataOf(node)};
    default:
        return {};
    }
}

// Takes void pointers because the public header does not include libplist. The node is borrowed
// from the archive's tree and is null when the key is absent.
void *Decoder::node(const char *key) const
{
    return plist_dict_get_item(static_cast<plist_t>(dict_), key);
}

// True also for a key that refers to "$null"; isAbsentOrNull tells that case apart.
bool Decoder::containsValueForKey(const char *key) const
{
    return node(key) != nullptr;
}

int64_t Decoder::decodeInt64(const char *key)
{
    plist_t n = node(key);
    // Integers skip the route through double, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (n && plist_get_node_type(n) == PLIST_UINT)
        return integerOf(n);
    // Covers reals and booleans: 2.9 gives 2, true gives 1. The upper bound below excludes 2^63
    // itself, one more than the largest int64_t, while the lower bound admits -2^63, which fits.
    auto number = numberOf(n);
    // Reals are truncated; values beyond the range read as 0.
    if (!number || !std::isfinite(*number) || *number >= 9.2233720368547758e18 || *number < -9.2233720368547758e18)
        return 0;
    return static_cast<int64_t>(*number);
}

int32_t Decoder::decodeInt32(const char *key)
{
    int64_t value = decodeInt64(key);
    // Out of range gives 0 instead of the low 32 bits: 4294967297 reads as 0, not as 1.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

// Accepts numbers as well as booleans; any value other than zero is true, so 0.5 and NaN are too.
bool Decoder::decodeBool(const char *key)
{
    auto number = numberOf(node(key));
    return number && *number != 0;
}

double Decoder::decodeDouble(const char *key)
{
    return numberOf(node(key)).value_or(0.0);
}

float Decoder::decodeFloat(const char *key)
{
    return static_cast<float>(decodeDouble(key));
}

// A null result means absent, "$null" or another kind of value. Longer text arrives already cut to
// Limits::maxStringLength.
QString Decoder::decodeString(const char *key)
{
    Value v = decodeValue(key);
    auto *text = std::get_if<QString>(&v.v);
    return text ? *text : QString();
}

QByteArray Decoder::decodeData(const char *key)
{
    Value v = decodeValue(key);
    auto *data = std::get_if<QByteArray>(&v.v);
    return data ? *data : QByteArray();
}

// Only a reference can lead to an object; a value written in place reads as null.
ArchivablePtr Decoder::decodeObject(const char *key)
{
    auto uid = uidOf(node(key));
    return uid ? reader_.objectForUid(*uid) : nullptr;
}

Value Decoder::decodeValue(const char *key)
{
    return reader_.valueForNode(node(key));
}

void Decoder::fail(const QString &reason)
{
    reader_.fail(reason);
}

// Returns the first match in the dictionary's iteration order. Keys listed in `known` are skipped
// because they are proper fields of their own, even when they are one byte away from `key`.
QString Decoder::nearMissOf(const char *key, const QStringList &known) const
{
    // Compared byte by byte: a byte changed into one that is no UTF-8 would
    // not survive a trip through QString.
    plist_t dict = static_cast<plist_t>(dict_);
    QString miss;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    while (miss.isEmpty()) {
        char *stray = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &stray, &value);
        if (!stray)
            break;
        const QString name = QString::fromUtf8(stray);
        if (std::strcmp(stray, "$class") != 0 && !known.contains(name) && oneByteApart(stray, key))
            miss = name;
        // libplist hands out a copy of each key that the caller frees; the value stays with the
        // tree.
        free(stray);
    }
    free(it);
    return miss;
}

bool Decoder::isAbsentOrNull(const char *key) const
{
    plist_t n = static_cast<plist_t>(node(key));
    // An optional without a value does not equal 0, so a value written in place counts as neither
    // absent nor null.
    return !n || uidOf(n) == uint64_t(0);
}

// Runs before decodeObjectsOfClassOrFail decodes the field. Decoding a bad item would fail the
// archive without a reason, and the first failure wins, so the fault has to be found and described
// here. An item that refers to "$null" is refused as well, since isEntry excludes UID 0.
bool Decoder::isListOfReferences(const char *key, const QString &label)
{
    plist_t list = reader_.arrayContents(static_cast<plist_t>(node(key)));
    if (!list) {
        // A Value that holds no array makes failOnList describe the field as a whole.
        failOnList(key, label, Value{}, 0);
        return false;
    }
    const std::vector<plist_t> items = itemsOf(list);
    for (size_t i = 0; i < items.size(); ++i) {
        auto uid = uidOf(items[i]);
        if (!uid || !reader_.isEntry(*uid)) {
            // The empty array only selects the wording about a single item; failOnList reads the
            // item itself from the file at index i.
            failOnList(key, label, Value{ValueArray{}}, i);
            return false;
        }
    }
    return true;
}

void Decoder::failOnList(const char *key, const QString &label, const Value &value, size_t wrongElement)
{
    // A reading that failed deeper down has its own reason already.
    if (reader_.failed())
        return;
    const QString field = label.isEmpty() ? QStringLiteral("The field \u201c%1\u201d").arg(QLatin1String(key)) : label;
    plist_t raw = static_cast<plist_t>(node(key));
    QString found;
    if (std::holds_alternative<ValueArray>(value.v)) {
        // An array record's list, read item by item.
        plist_t list = reader_.arrayContents(raw);
        plist_t item = list ? plist_array_get_item(list, uint32_t(wrongElement)) : nullptr;
        // Items are counted from 1 for the reader of the message: index 2 is reported as item 3.
        found = QStringLiteral("its item %1 is %2").arg(wrongElement + 1).arg(reader_.describe(item));
    } else {
        const QString what = reader_.describe(raw);
        // For an array that is damaged or a bare list, "instead of a list" would contradict the
        // description, so those words are left out. The test depends on the phrases that
        // describe() returns.
        const bool array = what.startsWith(QLatin1String("an array")) || plist_get_node_type(raw) == PLIST_ARRAY;
        found = array
                    ? QStringLiteral("it holds %1").arg(what)
                    : QStringLiteral("it holds %1 instead of a list").arg(what);
    }
    // Both texts go into one arg() call, which replaces them in a single pass; a "%2" inside the
    // label or quoted text is then not taken for a placeholder.
    fail(QStringLiteral("%1 is damaged: %2.").arg(field, found));
}

// The class name must match exactly; "$classes" is not consulted. A wrong class gives null and
// reading goes on, but a UID outside the table fails the archive through objectAt.
void *Decoder::recordOfClass(const char *key, const char *className) const
{
    auto uid = uidOf(node(key));
    if (!uid || *uid == 0)
        return nullptr;
    plist_t record = reader_.objectAt(*uid);
    if (!record || plist_get_node_type(record) != PLIST_DICT || reader_.classNameAt(record) != QLatin1String(className))
        return nullptr;
    return record;
}

QImage Decoder::decodeImage(const char *key)
{
    plist_t record = recordOfClass(key, kImageClass);
    if (!record)
        return {};
    // The image is looked up by the UID of its PNG data, not of its record, so two NSImage records
    // over the same data share one decoding.
    auto png = uidOf(plist_dict_get_item(static_cast<plist_t>(record), kImagePngKey));
    return png ? reader_.imageForDataUid(*png) : QImage();
}

QColor Decoder::decodeColor(const char *key)
{
    plist_t record = recordOfClass(key, kColorClass);
    if (!record)
        return {};
    auto components = [&](const char *field) {
        std::vector<double> values;
        plist_t bytes = plist_dict_get_item(record, field);
        if (!bytes || plist_get_node_type(bytes) != PLIST_DATA)
            return values;
        // The components are decimal text separated by spaces, possibly with a NUL at the end. The
        // bytes "1 0.5 0" plus NUL become 1, 0.5 and 0; simplified() removes the blank that
        // replaces the NUL, which would otherwise yield an empty part.
        for (const QByteArray &part : dataOf(bytes).replace('\0', ' ').simplified().split(' ')) {
            bool ok = false;
            double d = part.toDouble(&ok);
            // One unreadable part empties the whole list, so the size checks below fail and the
            // colour is invalid rather than partly right.
            if (!ok || !std::isfinite(d))
                return std::vector<double>{};
            values.push_back(std::clamp(d, 0.0, 1.0));
        }
        return values;
    };
    // A second decoder over the nested record, on the same reader, so budgets and failure stay
    // shared. A missing "NSColorSpace" reads as 0 and matches no branch.
    Decoder fields(reader_, record);
    int space = fields.decodeInt32("NSColorSpace");
    if (space == kCalibratedRGB || space == kDeviceRGB) {
        auto c = components("NSRGB");
        // The fourth component is alpha, opaque when left out. Device and calibrated values are
        // taken alike, without conversion.
        if (c.size() == 3 || c.size() == 4)
            return QColor::fromRgbF(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0);
    } else if (space == kCalibratedWhite || space == kDeviceWhite) {
        auto c = components("NSWhite");
        if (c.size() == 1 || c.size() == 2)
            return QColor::fromRgbF(c[0], c[0], c[0], c.size() == 2 ? c[1] : 1.0);
    }
    return {};
}

std::optional<ArchivedFont> Decoder::decodeFont(const char *key)
{
    plist_t record = recordOfClass(key, kFontClass);
    if (!record)
        return std::nullopt;
    Decoder fields(reader_, record);
    ArchivedFont font{fields.decodeString("NSName"), fields.decodeDouble("NSSize")};
    // A font without a name counts as no font, while a missing size is accepted as 0.
    if (font.name.isNull())
        return std::nullopt;
    return font;
}

ArchivablePtr unarchiveObjectWithData(const QByteArray &data, const Limits &limits, QString *failure)
{
    if (failure)
        failure->clear();
    // The upper bound keeps the size within the uint32_t that plist_from_memory takes.
    if (data.size() < 8 || data.size() > std::numeric_limits<int32_t>::max())
        return nullptr;
    const uint64_t expanded = allowance(limits.expandedBytes, limits.expandedBytesPerByte, data.size());
    const uint64_t pixels = allowance(limits.imagePixels, limits.imagePixelsPerByte, data.size());
    // libplist parses and frees its tree recursively and builds a node for
    // every use of a shared object: its nesting and size are checked on the
    // raw bytes first.
    if (!propertylist::listWithinBounds(data.constData(), size_t(data.size()),
                                       propertylist::ListBounds{limits.maxListDepth, expanded}))
        return nullptr;  // malformed, or past the bounds: the scan does not tell which
    plist_t archive = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &archive);
    if (!archive)
        return nullptr;
    ArchivablePtr root;
    const bool isDict = plist_get_node_type(archive) == PLIST_DICT;
    plist_t objects = isDict ? plist_dict_get_item(archive, "$objects") : nullptr;
    plist_t top = isDict ? plist_dict_get_item(archive, "$top") : nullptr;
    // Worked out apart from the checks below because this case gives a reason, whereas an archive
    // with the wrong layout reads as null with *failure left empty.
    const bool tooManyObjects = objects && plist_get_node_type(objects) == PLIST_ARRAY &&
                                plist_array_get_size(objects) > limits.maxObjects;
    if (tooManyObjects && failure)
        *failure = QStringLiteral("It holds more than %1 objects, more than any archive we write.").arg(limits.maxObjects);
    if (isDict &&
        stringOf(plist_dict_get_item(archive, "$archiver")) == QLatin1String(kArchiverName) && objects &&
        plist_get_node_type(objects) == PLIST_ARRAY && !tooManyObjects && top &&
        plist_get_node_type(top) == PLIST_DICT) {
        if (auto rootUid = uidOf(plist_dict_get_item(top, kRootKey))) {
            Reader reader(objects, limits, expanded, pixels);
            root = reader.objectForUid(*rootUid);
            if (reader.failed()) {
                // objectForUid can return a partly read root after a failure, so it is dropped
                // here. The reader's cache_ still holds the object, and its destructor can then
                // make it drop its references.
                root = nullptr;
                if (failure)
                    *failure = reader.failureReason();
            }
        }
    }
    // Comes after the Reader is gone, as its nodes_ point into this tree. The decoded values have
    // their own copies of text and data, so the root outlives it.
    plist_free(archive);
    return root;
}

}  // namespace keyedarchive
