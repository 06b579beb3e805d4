/*
 * Flattens a graph of objects and values into one numbered table and serialises it as a binary
 * property list. The writer owns the table, and a node's index there is the uid other records use
 * to refer to it. Encoding is mutually recursive: the writer opens a dictionary for a record and
 * passes an encoder to the object, whose encode calls store numbers and booleans in place and send
 * the rest back to the writer for a uid. Caches for classes, objects and strings let repeated uses
 * share an entry. Emitting the archive comes last, because it hands the table's nodes over and
 * empties the table.
 */
#include "KeyedArchiveInternal.h"

#include <QBuffer>

namespace keyedarchive {
namespace {

// The dictionary takes ownership of the node, so callers must neither free it nor add it
// elsewhere.
void setItem(void *dict, const char *key, plist_t node)
{
    plist_dict_set_item(static_cast<plist_t>(dict), key, node);
}

plist_t newInteger(int64_t value)
{
    // Negative numbers travel as their two's complement, which the binary
    // format stores as a signed 8-byte integer.
    return plist_new_uint(static_cast<uint64_t>(value));
}

// Joins the numbers with single spaces and ends with a NUL that counts towards the size: {1, 0.5,
// 0} becomes "1 0.5 0" plus the NUL, 8 bytes.
QByteArray colorComponents(std::initializer_list<double> components)
{
    QByteArray text;
    for (double c : components) {
        if (!text.isEmpty())
            text += ' ';
        text += QByteArray::number(c, 'g', 9);
    }
    text += '\0';
    return text;
}

}  // namespace

Writer::Writer()
{
    // Entry 0 is the null marker. The uidFor methods return 0 for null input, so this must be the
    // first node in the table.
    objects_.push_back(plist_new_string(kNull));
}

Writer::~Writer()
{
    // Frees only what finish() has not handed over. A slot is null while its record is still being
    // filled.
    for (plist_t node : objects_)
        if (node)
            plist_free(node);
}

uint64_t Writer::append(plist_t node)
{
    objects_.push_back(node);
    return objects_.size() - 1;
}

// The cache key is the first name alone, so the hierarchy given with the first use of a name
// serves all later uses.
uint64_t Writer::uidForClass(const QStringList &classes)
{
    const QString name = classes.value(0);
    auto it = classUids_.constFind(name);
    if (it != classUids_.constEnd())
        return it.value();
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "$classname", plist_new_string(name.toUtf8().constData()));
    plist_t list = plist_new_array();
    for (const QString &c : classes)
        plist_array_append_item(list, plist_new_string(c.toUtf8().constData()));
    plist_dict_set_item(record, "$classes", list);
    uint64_t uid = append(record);
    classUids_.insert(name, uid);
    return uid;
}

// Nothing is cached here, so each call makes a new record. fill runs before the return, which lets
// callers capture locals by reference.
uint64_t Writer::uidForRecord(const QStringList &classes, const std::function<void(Encoder &)> &fill)
{
    // The slot is taken first so that the record precedes what it refers to.
    uint64_t uid = append(nullptr);
    plist_t dict = plist_new_dict();
    Encoder encoder(*this, dict);
    fill(encoder);
    // The class is added after fill, so its entry follows those fill created. A root with one
    // string field gives root 1, string 2, class 3.
    plist_dict_set_item(dict, "$class", plist_new_uid(uidForClass(classes)));
    // Stored by index, since fill may have appended entries and moved the table's storage.
    objects_[uid] = dict;
    return uid;
}

uint64_t Writer::uidForObject(const Archivable *object)
{
    if (!object)
        return 0;
    auto it = objectUids_.find(object);
    if (it != objectUids_.end())
        return it->second;
    uint64_t uid = append(nullptr);
    // Registered before encoding, so an object that refers back to itself, directly or through
    // others, gets this uid instead of recursing forever. Identity is the address, so objects must
    // stay alive until the archive is finished.
    objectUids_.emplace(object, uid);
    plist_t dict = plist_new_dict();
    Encoder encoder(*this, dict);
    object->encodeWithCoder(encoder);
    plist_dict_set_item(dict, "$class", plist_new_uid(uidForClass(object->classHierarchy())));
    objects_[uid] = dict;
    return uid;
}

uint64_t Writer::uidForString(const QString &text)
{
    // Null and empty differ: null maps to entry 0, while an empty string gets an entry of its own.
    if (text.isNull())
        return 0;
    auto it = stringUids_.constFind(text);
    if (it != stringUids_.constEnd())
        return it.value();
    uint64_t uid = append(plist_new_string(text.toUtf8().constData()));
    stringUids_.insert(text, uid);
    return uid;
}

uint64_t Writer::uidForData(const QByteArray &data)
{
    if (data.isNull())
        return 0;
    // Unlike strings, equal data is not shared; each call adds an entry.
    return append(plist_new_data(data.constData(), static_cast<uint64_t>(data.size())));
}

uint64_t Writer::uidForValue(const Value &value)
{
    // Turns each alternative into a uid. Even booleans and numbers get their own table entry here,
    // because array and dictionary elements are stored as references.
    struct Visitor {
        Writer &w;
        uint64_t operator()(std::monostate) const { return 0; }
        uint64_t operator()(bool b) const { return w.append(plist_new_bool(b ? 1 : 0)); }
        uint64_t operator()(int64_t i) const { return w.append(newInteger(i)); }
        uint64_t operator()(double d) const { return w.append(plist_new_real(d)); }
        uint64_t operator()(const QString &s) const { return w.uidForString(s); }
        uint64_t operator()(const QByteArray &d) const { return w.uidForData(d); }
        uint64_t operator()(const ArchivablePtr &o) const { return w.uidForObject(o.get()); }
        uint64_t operator()(const ValueArray &array) const
        {
            return w.uidForRecord({kArrayClass, QStringLiteral("NSArray"), QStringLiteral("NSObject")},
                                  [&](Encoder &e) {
                                      plist_t list = plist_new_array();
                                      for (const Value &element : array)
                                          plist_array_append_item(list, plist_new_uid(w.uidForValue(element)));
                                      setItem(e.dict_, "NS.objects", list);
                                  });
        }
        uint64_t operator()(const ValueDictionary &dict) const
        {
            return w.uidForRecord(
                {kDictionaryClass, QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}, [&](Encoder &e) {
                    plist_t keys = plist_new_array();
                    plist_t values = plist_new_array();
                    // Only complete pairs are written: 3 keys with 2 values give 2 entries, and
                    // the third key is dropped.
                    size_t n = std::min(dict.keys.size(), dict.values.size());
                    for (size_t i = 0; i < n; ++i) {
                        plist_array_append_item(keys, plist_new_uid(w.uidForString(dict.keys[i])));
                        plist_array_append_item(values, plist_new_uid(w.uidForValue(dict.values[i])));
                    }
                    setItem(e.dict_, "NS.keys", keys);
                    setItem(e.dict_, "NS.objects", values);
                });
        }
    };
    return std::visit(Visitor{*this}, value.v);
}

QByteArray Writer::finish(const Archivable *root)
{
    // Must run before the table is copied out, as this call fills it.
    uint64_t rootUid = uidForObject(root);
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, kRootKey, plist_new_uid(rootUid));
    plist_t archive = plist_new_dict();
    plist_dict_set_item(archive, "$archiver", plist_new_string(kArchiverName));
    plist_dict_set_item(archive, "$version", plist_new_uint(kArchiverVersion));
    plist_dict_set_item(archive, "$top", top);
    plist_t objects = plist_new_array();
    // Appending in table order keeps every array index equal to the uid already written into the
    // records.
    for (plist_t node : objects_)
        plist_array_append_item(objects, node);
    objects_.clear();  // now owned by the archive
    plist_dict_set_item(archive, "$objects", objects);
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(archive, &bytes, &length);
    QByteArray result;
    if (bytes) {
        // Copies the bytes, so libplist's buffer can be freed next. Without a buffer the result
        // stays empty.
        result = QByteArray(bytes, static_cast<qsizetype>(length));
        plist_to_bin_free(bytes);
    }
    plist_free(archive);
    return result;
}

void Encoder::encodeInt32(const char *key, int32_t value)
{
    setItem(dict_, key, newInteger(value));
}

void Encoder::encodeInt64(const char *key, int64_t value)
{
    setItem(dict_, key, newInteger(value));
}

void Encoder::encodeBool(const char *key, bool value)
{
    setItem(dict_, key, plist_new_bool(value ? 1 : 0));
}

void Encoder::encodeFloat(const char *key, float value)
{
    // Widening is exact, so 0.1f is stored as about 0.10000000149, not 0.1.
    setItem(dict_, key, plist_new_real(static_cast<double>(value)));
}

void Encoder::encodeDouble(const char *key, double value)
{
    setItem(dict_, key, plist_new_real(value));
}

void Encoder::encodeString(const char *key, const QString &value)
{
    // The key is written even for a null string, then referring to entry 0.
    setItem(dict_, key, plist_new_uid(writer_.uidForString(value)));
}

void Encoder::encodeData(const char *key, const QByteArray &value)
{
    setItem(dict_, key, plist_new_uid(writer_.uidForData(value)));
}

void Encoder::encodeObject(const char *key, const Archivable *object)
{
    setItem(dict_, key, plist_new_uid(writer_.uidForObject(object)));
}

void Encoder::encodeValue(const char *key, const Value &value)
{
    setItem(dict_, key, plist_new_uid(writer_.uidForValue(value)));
}

void Encoder::encodeImage(const char *key, const QImage &image)
{
    uint64_t uid = 0;
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The image record holds only a reference; the PNG bytes become a separate table entry.
        uid = writer_.uidForRecord({kImageClass, QStringLiteral("NSObject")}, [&](Encoder &e) {
            e.encodeData(kImagePngKey, png);
        });
    }
    setItem(dict_, key, plist_new_uid(uid));
}

void Encoder::encodeColor(const char *key, const QColor &color)
{
    uint64_t uid = 0;
    if (color.isValid()) {
        // Other colour models are converted first, so the components read below are RGB.
        QColor rgb = color.toRgb();
        // Alpha is written only when below 255: opaque red gives "1 0 0", fully transparent red "1
        // 0 0 0".
        QByteArray components = rgb.alpha() == 255
                                    ? colorComponents({rgb.redF(), rgb.greenF(), rgb.blueF()})
                                    : colorComponents({rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
        uid = writer_.uidForRecord({kColorClass, QStringLiteral("NSObject")}, [&](Encoder &e) {
            e.encodeInt32("NSColorSpace", kCalibratedRGB);
            // Stored inside the record itself, not through encodeData, which would leave a uid
            // here.
            setItem(e.dict_, "NSRGB", plist_new_data(components.constData(), components.size()));
        });
    }
    setItem(dict_, key, plist_new_uid(uid));
}

void Encoder::encodeFont(const char *key, const std::optional<ArchivedFont> &font)
{
    uint64_t uid = 0;
    if (font) {
        uid = writer_.uidForRecord({kFontClass, QStringLiteral("NSObject")}, [&](Encoder &e) {
            // A null name would refer to entry 0; the non-null substitute makes NSName refer to a
            // real string entry.
            e.encodeString("NSName", font->name.isNull() ? QStringLiteral("") : font->name);
            e.encodeDouble("NSSize", font->pointSize);
            e.encodeInt32("NSfFlags", 16);
        });
    }
    setItem(dict_, key, plist_new_uid(uid));
}

QByteArray archivedDataWithRootObject(const Archivable *root)
{
    // Without this check, a null root would still yield an archive, its root pointing at entry 0.
    if (!root)
        return {};
    Writer writer;
    return writer.finish(root);
}

}  // namespace keyedarchive
