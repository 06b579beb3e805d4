#pragma once
// Shared by the writer and the reader; not part of the public interface.
#include "KeyedArchive.h"

#include <plist/plist.h>

#include <QHash>

#include <unordered_map>

namespace keyedarchive {

inline constexpr char kArchiverName[] = "NSKeyedArchiver";
inline constexpr uint64_t kArchiverVersion = 100000;
inline constexpr char kRootKey[] = "root";
inline constexpr char kNull[] = "$null";
inline constexpr char kArrayClass[] = "NSMutableArray";
inline constexpr char kDictionaryClass[] = "NSMutableDictionary";
inline constexpr char kImageClass[] = "NSImage";
inline constexpr char kImagePngKey[] = "NSPNGData";
inline constexpr char kColorClass[] = "NSColor";
inline constexpr char kFontClass[] = "NSFont";
// NSColorSpace values of the colour encoding.
inline constexpr int kCalibratedRGB = 1;
inline constexpr int kDeviceRGB = 2;
inline constexpr int kCalibratedWhite = 3;
inline constexpr int kDeviceWhite = 4;

// Builds one archive.
class Writer {
public:
    Writer();
    ~Writer();
    QByteArray finish(const Archivable *root);

    uint64_t uidForObject(const Archivable *object);
    uint64_t uidForString(const QString &text);
    uint64_t uidForData(const QByteArray &data);
    uint64_t uidForValue(const Value &value);
    // A dictionary of the given class, filled by fill, stored in "$objects".
    uint64_t uidForRecord(const QStringList &classes, const std::function<void(Encoder &)> &fill);

private:
    uint64_t append(plist_t node);
    uint64_t uidForClass(const QStringList &classes);

    plist_t objects_;
    std::unordered_map<const Archivable *, uint64_t> objectUids_;
    QHash<QString, uint64_t> stringUids_;
    QHash<QString, uint64_t> classUids_;
};

// Reads one archive.
class Reader {
public:
    Reader(plist_t objects, const Limits &limits);
    ~Reader();
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

    // Node of "$objects" at uid; null (and failure) outside the table.
    plist_t objectAt(uint64_t uid);
    // The class name of the record at uid ("" when it has none).
    QString classNameAt(plist_t record);
    ArchivablePtr objectForUid(uint64_t uid);
    Value valueForUid(uint64_t uid);
    Value valueForNode(plist_t node);
    // Depth and budget accounting around every nested decode.
    bool enter();
    void leave() { --depth_; }

private:
    plist_t objects_;
    uint32_t count_;
    Limits limits_;
    int depth_ = 0;
    uint64_t visits_ = 0;
    bool failed_ = false;
    std::vector<ArchivablePtr> cache_;
};

// A new object of a registered class, or null.
ArchivablePtr createRegistered(const QString &className);

// The UID held by node, or nothing when node is no UID.
std::optional<uint64_t> uidOf(plist_t node);
// The text of a string node ("" when none).
QString stringOf(plist_t node);

}  // namespace keyedarchive
