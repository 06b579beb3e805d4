// What an archive can make the reader do is bounded: the raw property list
// is scanned before libplist parses it (nesting, expanded size, reference
// cycles), and the reader decodes each shared entry once and counts every
// use of it. Run under the sanitizers: a stack overflow shows there.
#include "PropertyList.h"
#include "RawArchive.h"
#include "TestClasses.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace archivetest;
using propertylist::ListBounds;
using rawarchive::rawArchive;
using rawarchive::toBinary;

namespace {

// A binary property list of hand-written objects (marker and body bytes),
// one-byte references and offsets, the root first.
std::string binaryList(const std::vector<std::string> &objects)
{
    // The layout is an 8-byte header, the objects, one offset for each, and a 32-byte trailer.
    std::string bytes = "bplist00";
    std::string offsets;
    for (const std::string &object : objects) {
        // Each offset has to fit one byte, so this only works while the objects stay within the
        // first 256 bytes.
        offsets += char(bytes.size());
        bytes += object;
    }
    // For the dictionary case below the objects take 3, 2 and 1 bytes: their offsets are 8, 11 and
    // 13, and the table starts at 14.
    const size_t table = bytes.size();
    bytes += offsets;
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    // Counts and offsets in the trailer are 8-byte big-endian numbers, so only their last bytes
    // are set. The root index, bytes 16 to 23, stays 0 and names the first object.
    trailer[15] = char(objects.size());
    trailer[31] = char(table);
    return bytes + trailer;
}

// Arrays nested depth deep (the innermost empty).
plist_t nestedArrays(int depth)
{
    // Each array is owned by the one around it, so freeing the outermost frees them all. A depth
    // of 1 gives a single empty array.
    plist_t outer = plist_new_array();
    plist_t inner = outer;
    for (int i = 1; i < depth; ++i) {
        plist_t next = plist_new_array();
        plist_array_append_item(inner, next);
        inner = next;
    }
    return outer;
}

// Copies the text out and frees libplist's buffer; the tree stays with the caller.
std::string xmlOf(plist_t tree)
{
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    std::string text(xml, length);
    free(xml);
    return text;
}

// The size is passed along because binary lists contain zero bytes.
std::string binaryOf(plist_t tree)
{
    const QByteArray data = toBinary(tree);
    return std::string(data.constData(), size_t(data.size()));
}

// Goes through the entry point that accepts XML and binary lists alike.
bool within(const std::string &data, const ListBounds &bounds)
{
    return propertylist::listWithinBounds(data.data(), data.size(), bounds);
}

TEST(PropertyListScan, FollowsWhatLibplistWouldBuild)
{
    registerTestClasses();
    auto a = std::make_shared<Node>();
    a->leaf = richSample();
    a->children = {std::make_shared<Node>(), std::make_shared<Node>()};
    const QByteArray archive = archivedDataWithRootObject(a.get());
    plist_t parsed = nullptr;
    plist_from_bin(archive.constData(), uint32_t(archive.size()), &parsed);
    ASSERT_TRUE(parsed);
    plist_t deep8 = nestedArrays(8);
    plist_t deep9 = nestedArrays(9);
    plist_t shared = plist_new_array();  // 100 uses of one 1000-byte block
    // The nodes are separate but equal, and the binary form stores equal data once. Expanded they
    // come to 100,000 bytes, which lies between the two bounds tried below, 90 KB (92,160) and 110
    // KB (112,640).
    for (int i = 0; i < 100; ++i)
        plist_array_append_item(shared, plist_new_data(std::string(1000, 'x').data(), 1000));
    const ListBounds roomy{8, 1 << 20};
    // Nine arrays are opened and none is closed, since every closing mark sits in text that a
    // parser skips. A scan that counted those marks would take the nesting for shallow.
    const std::string comments = "<plist>" + [] {
        std::string s;
        for (int i = 0; i < 9; ++i)
            s += "<array><!-- </array> --><![CDATA[</array>]]><?pi </array>?><!DOCTYPE </array>>";
        return s;
    }();

    // The last field is the expected answer. In the case of data longer than the file, the bytes
    // 4f 10 ff announce 255 bytes of data in a file of 44.
    const struct {
        const char *what;
        std::string data;
        ListBounds bounds;
        bool within;
    } cases[] = {
        {"an archive the writer made", std::string(archive.constData(), size_t(archive.size())), roomy, true},
        {"its XML form", xmlOf(parsed), roomy, true},
        {"8 arrays deep", binaryOf(deep8), roomy, true},
        {"9 arrays deep", binaryOf(deep9), roomy, false},
        {"8 arrays deep, XML", xmlOf(deep8), ListBounds{9, 1 << 20}, true},  // with the "plist" element
        {"9 arrays deep, XML", xmlOf(deep9), ListBounds{9, 1 << 20}, false},
        {"closing marks inside comments, CDATA, instructions, declarations", comments, roomy, false},
        {"one block used 100 times, room for 110 KB", binaryOf(shared), ListBounds{8, 110 << 10}, true},
        {"one block used 100 times, room for 90 KB", binaryOf(shared), ListBounds{8, 90 << 10}, false},
        {"an array holding itself", binaryList({"\xa1\x00"}), roomy, false},
        {"two arrays holding each other", binaryList({"\xa1\x01", "\xa1\x00"}), roomy, false},
        {"a reference past the table", binaryList({"\xa1\x05"}), roomy, false},
        {"data longer than the file", binaryList({"\x4f\x10\xff"}), roomy, false},
        {"an unknown marker", binaryList({"\xf0"}), roomy, false},
        {"a dictionary", binaryList({"\xd1\x01\x02", "\x51k", "\x09"}), roomy, true},
        {"too short", std::string("bplist00"), roomy, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(within(c.data, c.bounds), c.within) << c.what;
    for (plist_t tree : {deep8, deep9, shared, parsed})
        plist_free(tree);
}

TEST(PropertyListScan, MutatedListsNeverCrashTheScan)
{
    registerTestClasses();
    auto a = std::make_shared<Node>();
    a->leaf = richSample();
    const QByteArray good = archivedDataWithRootObject(a.get());
    std::mt19937 random(31);
    int within = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string data(good.constData(), size_t(good.size()));
        for (int e = 1 + random() % 6; e > 0; --e)
            data[random() % data.size()] = char(random());
        // Every seventh round also cuts the list short, possibly to nothing.
        if (round % 7 == 0)
            data.resize(random() % data.size());
        // Calls the binary scan directly, so lists with a damaged header reach it too.
        if (propertylist::binaryListWithinBounds(data.data(), data.size(), ListBounds{32, 1 << 24}))
            ++within;
    }
    EXPECT_GT(within, 0);
}

// A Sample whose mixed value is an array of `outer` references to an array
// of `inner` references to one data entry of `bytes` bytes.
QByteArray sharedData(int outer, int inner, int bytes)
{
    // References are plain indices into this table. The sample's mixed value names entry 6 and the
    // arrays name 3, 4 and 5, so the order of the appends below must not change.
    plist_t objects = rawarchive::sampleObjects(6);
    const std::string block(size_t(bytes), 'b');
    plist_array_append_item(objects, plist_new_data(block.data(), block.size()));  // 4
    // Appends an array record holding count references to the one entry; the entry's bytes are not
    // repeated in the file.
    auto array = [&](uint64_t element, int count) {
        plist_t record = plist_new_dict();
        plist_dict_set_item(record, "$class", plist_new_uid(3));
        plist_t list = plist_new_array();
        for (int i = 0; i < count; ++i)
            plist_array_append_item(list, plist_new_uid(element));
        plist_dict_set_item(record, "NS.objects", list);
        plist_array_append_item(objects, record);
    };
    array(4, inner);  // 5
    array(5, outer);  // 6
    return rawArchive(objects);
}

TEST(KeyedArchiveLimits, SharedEntriesAreDecodedOnceAndCountedAtEveryUse)
{
    registerTestClasses();
    // 100 x 100 uses of 10 KB: 100 MB if every use were a copy.
    const QByteArray data = sharedData(100, 100, 10000);
    keyedarchive::Limits tight;
    // 50 MB is less than the 100 MB counted over all uses, though the block is stored once. The
    // per-byte allowance is set to 0 so that the size of the file cannot raise the bound.
    tight.expandedBytes = 50 << 20;
    tight.expandedBytesPerByte = 0;
    EXPECT_FALSE(unarchiveObjectWithData(data, tight));

    keyedarchive::Limits room = tight;
    room.expandedBytes = 200 << 20;
    auto sample = unarchiveObjectOfClass<Sample>(data, room);
    ASSERT_TRUE(sample);
    const auto &outer = std::get<ValueArray>(sample->mixed.v);
    ASSERT_EQ(outer.size(), 100u);
    // Equal addresses show that every use shares one decoded buffer; comparing contents would not
    // tell sharing from copying.
    const char *shared = std::get<QByteArray>(std::get<ValueArray>(outer[0].v)[0].v).constData();
    for (const Value &inner : outer)
        for (const Value &block : std::get<ValueArray>(inner.v))
            EXPECT_EQ(std::get<QByteArray>(block.v).constData(), shared);

    // The default limits refuse the same shape at 1000 x 1000 uses of 100 KB.
    EXPECT_FALSE(unarchiveObjectWithData(sharedData(1000, 1000, 100000)));
}

// Every limit that refuses an archive says which, so that the file's refusal
// can tell the user why (the values of a good archive are read past none).
TEST(KeyedArchiveLimits, EachRefusalByALimitSaysWhy)
{
    registerTestClasses();
    const QByteArray data = sharedData(10, 10, 1000);
    // Starts with old text, so the check below shows that a successful read clears it.
    QString failure = QStringLiteral("left over");
    ASSERT_TRUE(unarchiveObjectWithData(data, {}, &failure));
    EXPECT_TRUE(failure.isEmpty());

    // Each case lowers a single limit and leaves the rest at their defaults, so the reason given
    // must belong to that limit.
    const struct {
        const char *what;
        void (*tighten)(keyedarchive::Limits &);
        const char *reason;
    } cases[] = {
        {"objects", [](keyedarchive::Limits &l) { l.maxObjects = 3; }, "It holds more than 3 objects"},
        {"values", [](keyedarchive::Limits &l) { l.maxVisits = 20; }, "It holds more than 20 values"},
        {"depth", [](keyedarchive::Limits &l) { l.maxDepth = 2; }, "It nests its values more than 2 levels deep"},
        {"memory",
         [](keyedarchive::Limits &l) {
             // The 10 x 10 uses of 1000 bytes count as 100,000, above these 51,200.
             l.expandedBytes = 50 << 10;
             l.expandedBytesPerByte = 0;
         },
         "take more memory than an archive of its size can hold"},
    };
    for (const auto &c : cases) {
        keyedarchive::Limits limits;
        c.tighten(limits);
        failure.clear();
        EXPECT_FALSE(unarchiveObjectWithData(data, limits, &failure)) << c.what;
        // Only part of the message is matched, so its remaining wording may change.
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << c.what << ": " << failure.toStdString();
    }
}

TEST(KeyedArchiveLimits, AnEntryThatRefersToAnotherEntryReadsAsNothing)
{
    registerTestClasses();
    // The mixed value points at entry 4, which points at itself, and text points at 5, which leads
    // to 4. A reader that followed such references would never finish.
    plist_t objects = rawarchive::sampleObjects(4);
    plist_dict_set_item(plist_array_get_item(objects, 1), "text", plist_new_uid(5));
    plist_array_append_item(objects, plist_new_uid(4));  // 4: itself
    plist_array_append_item(objects, plist_new_uid(4));  // 5: the one before
    auto read = unarchiveObjectOfClass<Sample>(rawArchive(objects));
    // The object around them is still read; only the two fields come back null.
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->mixed.isNull());
    EXPECT_TRUE(read->text.isNull());
}

TEST(KeyedArchiveLimits, ImagesAreBoundedByTheirPixels)
{
    registerTestClasses();
    Sample sample;
    sample.image = QImage(20, 20, QImage::Format_ARGB32);
    sample.image.fill(Qt::red);
    const QByteArray data = archivedDataWithRootObject(&sample);
    // The image has 400 pixels. Both bounds are inclusive: 400 passes, and 399 in either one
    // refuses the whole archive, not just the image.
    const struct {
        uint64_t maxImagePixels;
        uint64_t imagePixels;
        bool reads;
    } cases[] = {{400, 400, true}, {399, 400, false}, {400, 399, false}, {1 << 24, 1 << 26, true}};
    for (const auto &c : cases) {
        keyedarchive::Limits limits;
        limits.maxImagePixels = c.maxImagePixels;
        limits.imagePixels = c.imagePixels;
        // Leaves the fixed pixel bounds alone to decide, whatever the size of the file.
        limits.imagePixelsPerByte = 0;
        auto read = unarchiveObjectOfClass<Sample>(data, limits);
        EXPECT_EQ(bool(read), c.reads) << c.maxImagePixels << " " << c.imagePixels;
        if (read) {
            EXPECT_EQ(read->image.size(), QSize(20, 20));
        }
    }
}

// A string longer than the bound is cut at the bound, in UTF-16 units,
// never inside a surrogate pair, as a field and inside a value.
TEST(KeyedArchiveLimits, StringsAreCutAtTheirBound)
{
    registerTestClasses();
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");  // two UTF-16 units
    // Two bytes in UTF-8 but one UTF-16 unit, so eight of them fit the bound; counting bytes would
    // keep four.
    const QString e = QString::fromUtf8("\xc3\xa9");
    // Seven letters and a pair make nine units. A cut at eight would leave half the pair, so the
    // whole pair goes and seven remain. Ten pairs cut cleanly at eight units, leaving four.
    const struct {
        const char *what;
        QString text;
        QString read;
    } cases[] = {
        {"at the bound", QString(8, 'a'), QString(8, 'a')},
        {"one above", QString(9, 'a'), QString(8, 'a')},
        {"two-byte characters", e.repeated(20), e.repeated(8)},
        {"a pair across the bound", QString(7, 'a') + smile, QString(7, 'a')},
        {"pairs", smile.repeated(10), smile.repeated(4)},
    };
    keyedarchive::Limits limits;
    limits.maxStringLength = 8;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sample sample;
        sample.text = c.text;
        sample.mixed.v = ValueArray{Value{c.text}};
        // The archive holds the full text, since the bound is given only to the reader.
        auto read = unarchiveObjectOfClass<Sample>(archivedDataWithRootObject(&sample), limits);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, c.read);
        EXPECT_EQ(std::get<QString>(std::get<ValueArray>(read->mixed.v).at(0).v), c.read);
    }
    Sample sample;
    // Longer than the default bound, so the size read back shows where the default cuts.
    sample.text = QString(100000, 'x');
    auto read = unarchiveObjectOfClass<Sample>(archivedDataWithRootObject(&sample));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text.size(), keyedarchive::Limits{}.maxStringLength) << "the default bound";
}

}  // namespace
