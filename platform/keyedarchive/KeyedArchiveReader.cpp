#include "KeyedArchiveInternal.h"
#include "PropertyList.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace keyedarchive {
namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

int64_t integerOf(plist_t node)
{
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    return static_cast<int64_t>(raw);
}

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
    free(it);
    return items;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a + b < a ? UINT64_MAX : a + b;
}

uint64_t allowance(uint64_t fixed, uint64_t perByte, qsizetype bytes)
{
    const uint64_t n = static_cast<uint64_t>(bytes);
    return saturatingAdd(fixed, perByte != 0 && n > UINT64_MAX / perByte ? UINT64_MAX : perByte * n);
}

}  // namespace

Reader::Reader(plist_t objects, const Limits &limits, uint64_t budget, uint64_t pixelBudget)
    : nodes_(itemsOf(objects)), limits_(limits), budget_(budget), pixelBudget_(pixelBudget)
{
    cache_.resize(nodes_.size());
}

Reader::~Reader()
{
    if (failed_)
        for (const ArchivablePtr &object : cache_)
            if (object)
                object->dropReferences();
}

bool Reader::enter()
{
    if (failed_ || !visit() || depth_ >= limits_.maxDepth) {
        failed_ = true;
        return false;
    }
    ++depth_;
    return true;
}

bool Reader::visit()
{
    if (failed_ || ++visits_ > limits_.maxVisits) {
        failed_ = true;
        return false;
    }
    return charge(sizeof(Value));
}

bool Reader::charge(uint64_t bytes)
{
    if (failed_ || bytes > budget_) {
        failed_ = true;
        return false;
    }
    budget_ -= bytes;
    return true;
}

plist_t Reader::objectAt(uint64_t uid)
{
    if (uid >= nodes_.size()) {
        failed_ = true;
        return nullptr;
    }
    return nodes_[uid];
}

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
    classNames_.emplace(*classUid, name);
    return name;
}

ArchivablePtr Reader::objectForUid(uint64_t uid)
{
    if (uid == 0 || failed_)
        return nullptr;
    plist_t record = objectAt(uid);
    if (!record)
        return nullptr;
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
    Decoder decoder(*this, record);
    object->initWithCoder(decoder);
    leave();
    return object;
}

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
    if (auto *text = std::get_if<QString>(&known->second.v))
        bytes = uint64_t(text->size()) * sizeof(QChar);
    else if (auto *data = std::get_if<QByteArray>(&known->second.v))
        bytes = uint64_t(data->size());
    return charge(bytes) ? &known->second : nullptr;
}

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
    if (isOneOf(name, {"NSArray", "NSMutableArray"})) {
        plist_t list = plist_dict_get_item(node, "NS.objects");
        if (!list || plist_get_node_type(list) != PLIST_ARRAY || !enter())
            return {};
        ValueArray array;
        const std::vector<plist_t> elements = itemsOf(list);
        array.reserve(elements.size());
        for (plist_t item : elements) {
            auto element = uidOf(item);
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
    return Value{objectForUid(uid)};
}

QImage Reader::imageForDataUid(uint64_t uid)
{
    if (uid == 0 || failed_)
        return {};
    auto known = images_.find(uid);
    if (known != images_.end())
        return known->second;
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
        const uint64_t pixels = size.isValid() ? uint64_t(size.width()) * uint64_t(size.height()) : 0;
        if (pixels > limits_.maxImagePixels || pixels > pixelBudget_) {
            failed_ = true;
            return {};
        }
        pixelBudget_ -= pixels;
        if (pixels > 0)
            image = reader.read();
    }
    images_.emplace(uid, image);
    return image;
}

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

void *Decoder::node(const char *key) const
{
    return plist_dict_get_item(static_cast<plist_t>(dict_), key);
}

bool Decoder::containsValueForKey(const char *key) const
{
    return node(key) != nullptr;
}

int64_t Decoder::decodeInt64(const char *key)
{
    plist_t n = node(key);
    if (n && plist_get_node_type(n) == PLIST_UINT)
        return integerOf(n);
    auto number = numberOf(n);
    // Reals are truncated; values beyond the range read as 0.
    if (!number || !std::isfinite(*number) || *number >= 9.2233720368547758e18 || *number < -9.2233720368547758e18)
        return 0;
    return static_cast<int64_t>(*number);
}

int32_t Decoder::decodeInt32(const char *key)
{
    int64_t value = decodeInt64(key);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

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

ArchivablePtr Decoder::decodeObject(const char *key)
{
    auto uid = uidOf(node(key));
    return uid ? reader_.objectForUid(*uid) : nullptr;
}

Value Decoder::decodeValue(const char *key)
{
    return reader_.valueForNode(node(key));
}

void Decoder::fail()
{
    reader_.fail();
}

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
        for (const QByteArray &part : dataOf(bytes).replace('\0', ' ').simplified().split(' ')) {
            bool ok = false;
            double d = part.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                return std::vector<double>{};
            values.push_back(std::clamp(d, 0.0, 1.0));
        }
        return values;
    };
    Decoder fields(reader_, record);
    int space = fields.decodeInt32("NSColorSpace");
    if (space == kCalibratedRGB || space == kDeviceRGB) {
        auto c = components("NSRGB");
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
    if (font.name.isNull())
        return std::nullopt;
    return font;
}

ArchivablePtr unarchiveObjectWithData(const QByteArray &data, const Limits &limits)
{
    if (data.size() < 8 || data.size() > std::numeric_limits<int32_t>::max())
        return nullptr;
    const uint64_t expanded = allowance(limits.expandedBytes, limits.expandedBytesPerByte, data.size());
    const uint64_t pixels = allowance(limits.imagePixels, limits.imagePixelsPerByte, data.size());
    // libplist parses and frees its tree recursively and builds a node for
    // every use of a shared object: its nesting and size are checked on the
    // raw bytes first.
    if (!propertylist::listWithinBounds(data.constData(), size_t(data.size()),
                                       propertylist::ListBounds{limits.maxListDepth, expanded}))
        return nullptr;
    plist_t archive = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &archive);
    if (!archive)
        return nullptr;
    ArchivablePtr root;
    const bool isDict = plist_get_node_type(archive) == PLIST_DICT;
    plist_t objects = isDict ? plist_dict_get_item(archive, "$objects") : nullptr;
    plist_t top = isDict ? plist_dict_get_item(archive, "$top") : nullptr;
    if (isDict &&
        stringOf(plist_dict_get_item(archive, "$archiver")) == QLatin1String(kArchiverName) && objects &&
        plist_get_node_type(objects) == PLIST_ARRAY && plist_array_get_size(objects) <= limits.maxObjects && top &&
        plist_get_node_type(top) == PLIST_DICT) {
        if (auto rootUid = uidOf(plist_dict_get_item(top, kRootKey))) {
            Reader reader(objects, limits, expanded, pixels);
            root = reader.objectForUid(*rootUid);
            if (reader.failed())
                root = nullptr;
        }
    }
    plist_free(archive);
    return root;
}

}  // namespace keyedarchive
