#pragma once
// Shared by the writer and the reader; not part of the public interface.
#include "KeyedArchive.h"

#include <plist/plist.h>

#include <QHash>

#include <limits>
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

    // Entries of "$objects" by UID, made into the list by finish(): libplist
    // finds a list item by walking the list, so a slot is filled here.
    std::vector<plist_t> objects_;
    std::unordered_map<const Archivable *, uint64_t> objectUids_;
    QHash<QString, uint64_t> stringUids_;
    QHash<QString, uint64_t> classUids_;
};

// Reads one archive.
class Reader {
public:
    // budget: bytes of strings and data the values read may hold, each use of
    // a shared one counted; pixelBudget: pixels of the images decoded.
    Reader(plist_t objects, const Limits &limits, uint64_t budget, uint64_t pixelBudget);
    ~Reader();
    bool failed() const { return failed_; }
    // The first failure's reason is kept; later ones follow from it.
    void fail(const QString &reason = {})
    {
        if (!failed_)
            reason_ = reason;
        failed_ = true;
    }
    const QString &failureReason() const { return reason_; }
    // What the node holds, in words, for a failure's reason: the kind of
    // value, an entry's class, an array's contents. A reference is followed
    // only at the first level.
    QString describe(plist_t node, bool followReference = true);
    // The list of the archived array that the node refers to; null when the
    // node is no reference to an array entry or its contents are no list.
    // Never fails the reading.
    plist_t arrayContents(plist_t node);
    // Whether uid names an entry of "$objects" other than "$null".
    bool isEntry(uint64_t uid) const { return uid != 0 && uid < nodes_.size(); }

    // Node of "$objects" at uid; null (and failure) outside the table.
    plist_t objectAt(uint64_t uid);
    // The class name of the record at uid ("" when it has none).
    QString classNameAt(plist_t record);
    ArchivablePtr objectForUid(uint64_t uid);
    Value valueForUid(uint64_t uid);
    Value valueForNode(plist_t node);
    // The image whose PNG data is the entry at uid, decoded once per archive;
    // a null image for anything else, failure past the pixel limits.
    QImage imageForDataUid(uint64_t uid);
    // Depth and budget accounting around every nested decode.
    bool enter();
    void leave() { --depth_; }

private:
    // The class name of an entry, "" when it has none; never fails the reading.
    QString classOf(plist_t entry);
    // Counts one value read; false (and failure) past the budget.
    bool visit();
    // Counts bytes of a value read; false (and failure) past the budget.
    bool charge(uint64_t bytes);
    // A string or data entry (plain or as a record), decoded once.
    const Value *leafForUid(uint64_t uid, plist_t node, const QString &className);

    std::vector<plist_t> nodes_;  // "$objects" by UID
    Limits limits_;
    uint64_t budget_;
    uint64_t pixelBudget_;
    int depth_ = 0;
    uint64_t visits_ = 0;
    bool failed_ = false;
    QString reason_;
    std::vector<ArchivablePtr> cache_;
    std::unordered_map<uint64_t, Value> leaves_;
    std::unordered_map<uint64_t, QString> classNames_;  // by the UID of the class record
    std::unordered_map<uint64_t, QImage> images_;       // by the UID of the PNG data
};

// A new object of a registered class, or null.
ArchivablePtr createRegistered(const QString &className);

// The UID held by node, or nothing when node is no UID.
std::optional<uint64_t> uidOf(plist_t node);
// The text of a string node ("" when none), cut after maxLength UTF-16
// units (never inside a surrogate pair); only what is kept is converted.
QString stringOf(plist_t node, qsizetype maxLength = std::numeric_limits<qsizetype>::max());

}  // namespace keyedarchive
