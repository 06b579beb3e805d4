#include "KeyedArchiveInternal.h"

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

}  // namespace

Reader::Reader(plist_t objects, const Limits &limits)
    : objects_(objects), count_(plist_array_get_size(objects)), limits_(limits)
{
    cache_.resize(count_);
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
    if (failed_ || ++visits_ > limits_.maxVisits || depth_ >= limits_.maxDepth) {
        failed_ = true;
        return false;
    }
    ++depth_;
    return true;
}

plist_t Reader::objectAt(uint64_t uid)
{
    if (uid >= count_) {
        failed_ = true;
        return nullptr;
    }
    return plist_array_get_item(objects_, static_cast<uint32_t>(uid));
}

QString Reader::classNameAt(plist_t record)
{
    auto classUid = uidOf(plist_dict_get_item(record, "$class"));
    if (!classUid)
        return {};
    plist_t classRecord = objectAt(*classUid);
    if (!classRecord || plist_get_node_type(classRecord) != PLIST_DICT)
        return {};
    return stringOf(plist_dict_get_item(classRecord, "$classname"));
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

Value Reader::valueForUid(uint64_t uid)
{
    if (uid == 0 || failed_)
        return {};
    plist_t node = objectAt(uid);
    if (!node)
        return {};
    if (plist_get_node_type(node) != PLIST_DICT)
        return valueForNode(node);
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
        uint32_t n = plist_array_get_size(list);
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            auto element = uidOf(plist_array_get_item(list, i));
            if (!element) {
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
        uint32_t n = plist_array_get_size(keys);
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            auto keyUid = uidOf(plist_array_get_item(keys, i));
            auto valueUid = uidOf(plist_array_get_item(values, i));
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
    if (isOneOf(name, {"NSString", "NSMutableString"})) {
        plist_t text = plist_dict_get_item(node, "NS.string");
        return text && plist_get_node_type(text) == PLIST_STRING ? Value{stringOf(text)} : Value{};
    }
    if (isOneOf(name, {"NSData", "NSMutableData"})) {
        plist_t bytes = plist_dict_get_item(node, "NS.data");
        return bytes && plist_get_node_type(bytes) == PLIST_DATA ? Value{dataOf(bytes)} : Value{};
    }
    return Value{objectForUid(uid)};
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
        return Value{stringOf(node)};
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
    Decoder fields(reader_, record);
    QByteArray png = fields.decodeData(kImagePngKey);
    return png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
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
            Reader reader(objects, limits);
            root = reader.objectForUid(*rootUid);
            if (reader.failed())
                root = nullptr;
        }
    }
    plist_free(archive);
    return root;
}

}  // namespace keyedarchive
