/*
 * Archives small object graphs, reads them back and compares the results, then gives the reader
 * damaged, mismatched and foreign archives. The fixture registers the test classes before each
 * test, and a filled sample serves several tests as the root or as the leaf of a node graph. Bad
 * input is expected to come back as a null pointer. An object of the wrong class in a field costs
 * only that field, while a broken reference or too deep nesting costs the whole archive. The last
 * test exchanges files with a Python script in both directions.
 */
#include "RawArchive.h"
#include "TestClasses.h"

#include <plist/plist.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace archivetest;

namespace archivetest {

std::shared_ptr<Sample> richSample()
{
    auto s = std::make_shared<Sample>();
    s->i32 = -123456;
    // Comes to -1099511627781, which does not fit in 32 bits, so a narrowed integer would show.
    s->i64 = -(int64_t(1) << 40) - 5;
    // Neither 0.1f nor 1.0 / 3.0 is exact in binary, so lost precision shows up in the exact
    // comparisons.
    s->f32 = 0.1f;
    s->f64 = 1.0 / 3.0;
    s->flag = true;
    s->text = QString::fromUtf8("Gr\u00fc\u00dfe \u2713");
    // The explicit length keeps the leading zero byte; as a plain C string this would be empty.
    s->bytes = QByteArray("\0\1\2\xff", 4);
    ValueDictionary dict;
    // Keys and values are parallel lists: "a" maps to 1, and "b" to a list of "inner" and a null.
    dict.keys = {QStringLiteral("a"), QStringLiteral("b")};
    dict.values = {Value{int64_t(1)}, Value{ValueArray{Value{QStringLiteral("inner")}, Value{}}}};
    // Nests a list and a dictionary inside a list and ends with a null value, so position and type
    // must both survive. The dictionary is moved from and must not be used afterwards.
    s->mixed = Value{ValueArray{Value{true}, Value{int64_t(-7)}, Value{int64_t(1) << 40}, Value{2.5},
                                Value{QStringLiteral("")}, Value{QStringLiteral("x")},
                                Value{QByteArray("data")}, Value{ValueArray{Value{int64_t(0)}}},
                                Value{std::move(dict)}, Value{}}};
    s->image = QImage(3, 2, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the fill has to come before the single pixel with
    // partial alpha.
    s->image.fill(qRgba(10, 20, 30, 255));
    s->image.setPixel(1, 1, qRgba(200, 100, 50, 128));
    s->color = QColor(10, 200, 30, 128);
    s->font = ArchivedFont{QStringLiteral("Helvetica"), 12.0};
    return s;
}

}  // namespace archivetest

namespace {

class KeyedArchiveTest : public ::testing::Test {
protected:
    // gtest calls this before each test, so registering the same classes repeatedly in one process
    // has to work.
    void SetUp() override { registerTestClasses(); }
};

TEST_F(KeyedArchiveTest, EveryValueKindRoundTrips)
{
    auto s = richSample();
    QByteArray data = archivedDataWithRootObject(s.get());
    // These eight bytes are the header of a binary property list, as opposed to the XML form.
    ASSERT_TRUE(data.startsWith("bplist00"));
    auto back = unarchiveObjectOfClass<Sample>(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->i32, s->i32);
    EXPECT_EQ(back->i64, s->i64);
    EXPECT_EQ(back->f32, s->f32);
    EXPECT_EQ(back->f64, s->f64);
    EXPECT_EQ(back->flag, s->flag);
    EXPECT_EQ(back->text, s->text);
    EXPECT_EQ(back->bytes, s->bytes);
    EXPECT_TRUE(back->mixed == s->mixed);
    // QImage comparison also looks at the pixel format, so the decoded image is converted to the
    // format of the source first.
    EXPECT_EQ(back->image.convertToFormat(QImage::Format_ARGB32), s->image);
    EXPECT_EQ(back->color, s->color);
    EXPECT_EQ(back->font, s->font);
}

TEST_F(KeyedArchiveTest, NullAndEmptyStayApart)
{
    Sample s;  // null text, data, image, colour, font
    auto back = unarchiveObjectOfClass<Sample>(archivedDataWithRootObject(&s));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->text.isNull());
    EXPECT_TRUE(back->bytes.isNull());
    EXPECT_TRUE(back->mixed.isNull());
    EXPECT_TRUE(back->image.isNull());
    EXPECT_FALSE(back->color.isValid());
    EXPECT_FALSE(back->font.has_value());

    s.text = QStringLiteral("");
    // Empty but not null, unlike the default QByteArray. isEmpty() is true for both, so only
    // isNull() tells them apart.
    s.bytes = QByteArray("");
    back = unarchiveObjectOfClass<Sample>(archivedDataWithRootObject(&s));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->text.isNull());
    EXPECT_TRUE(back->text.isEmpty());
    EXPECT_FALSE(back->bytes.isNull());
}

TEST_F(KeyedArchiveTest, NumbersKeepTheirRange)
{
    struct Case {
        int32_t i32;
        int64_t i64;
        float f32;
        double f64;
    };
    // The values sit at the edges of narrower types: 1 << 32 would turn into 0 in 32 bits, -1e-300
    // would become zero as a float and 1e300 would overflow one. 255 and 256 lie on either side of
    // one byte.
    const Case cases[] = {
        {0, 0, 0.0f, 0.0},
        {-1, -1, -0.5f, -1e-300},
        {255, 256, 30.0f, 29.97},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::min(), 1e30f, 1e300},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(), -3.4e38f, 23.976},
        {65535, int64_t(1) << 32, 1.0f / 3.0f, 59.94},
    };
    for (const Case &c : cases) {
        Sample s;
        s.i32 = c.i32;
        s.i64 = c.i64;
        s.f32 = c.f32;
        s.f64 = c.f64;
        auto back = unarchiveObjectOfClass<Sample>(archivedDataWithRootObject(&s));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->i32, c.i32);
        EXPECT_EQ(back->i64, c.i64);
        EXPECT_EQ(back->f32, c.f32);
        EXPECT_EQ(back->f64, c.f64);
    }
}

TEST_F(KeyedArchiveTest, SharedObjectsAndCyclesKeepIdentity)
{
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    auto leaf = richSample();
    a->name = QStringLiteral("a");
    b->name = QStringLiteral("b");
    a->next = b;
    b->back = a;  // cycle through a non-retained reference
    b->next = a;  // and a retained cycle
    a->leaf = b->leaf = leaf;
    // The same node twice: the list must keep both entries, and both must point to one decoded
    // object rather than two copies.
    a->children = {b, b};
    QByteArray data = archivedDataWithRootObject(a.get());
    // Done only after archiving, so the cycle is in the data. Without it a and b would hold each
    // other through next and never be freed.
    b->next.reset();

    auto a2 = unarchiveObjectOfClass<Node>(data);
    ASSERT_TRUE(a2);
    auto b2 = a2->next;
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->name, "b");
    // The decoded back reference is weak; it can be locked here because a2 keeps the root alive.
    EXPECT_EQ(b2->back.lock(), a2);
    EXPECT_EQ(b2->next, a2);
    ASSERT_TRUE(a2->leaf);
    EXPECT_EQ(a2->leaf, b2->leaf);
    ASSERT_EQ(a2->children.size(), 2u);
    EXPECT_EQ(a2->children[0], b2);
    EXPECT_EQ(a2->children[1], b2);
    b2->next.reset();  // let the graph go
}

TEST_F(KeyedArchiveTest, UnexpectedClassesReadAsNull)
{
    // A field that expects a Node but holds a Sample.
    auto a = std::make_shared<Node>();
    auto wrong = std::make_shared<Node>();
    a->leaf = richSample();
    a->children = {wrong};
    QByteArray data = archivedDataWithRootObject(a.get());
    // Rename the class of the child so that it is no longer a Node.
    QByteArray renamed = data;
    // Same length, so the offsets of the property list stay valid.
    ASSERT_GE(renamed.indexOf("Node"), 0);
    // Replaces each occurrence, so the root loses its known class together with the child, and the
    // whole archive reads as null.
    renamed.replace("Node", "Samq");
    EXPECT_FALSE(unarchiveObjectWithData(renamed)) << "root of an unknown class";

    EXPECT_FALSE(unarchiveObjectOfClass<Sample>(data)) << "root of another class than asked for";

    // A typed field and a typed list holding objects of another class.
    struct Swapped : Node {
        // Only the encoding is overridden. className() still returns "Node", so the archive claims
        // an ordinary Node whose "next" and "children" hold a Sample and whose "leaf" holds a
        // Node.
        void encodeWithCoder(Encoder &c) const override
        {
            c.encodeObject("next", leaf.get());
            c.encodeObjects("children", std::vector<std::shared_ptr<Sample>>{leaf});
            c.encodeObject("leaf", next.get());
        }
    };
    Swapped swapped;
    swapped.leaf = richSample();
    swapped.next = std::make_shared<Node>();
    auto back = unarchiveObjectOfClass<Node>(archivedDataWithRootObject(&swapped));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->next);
    EXPECT_FALSE(back->leaf);
    // List entries of the wrong class are left out, not kept as null pointers, so the list of one
    // Sample comes back empty.
    EXPECT_TRUE(back->children.empty());
}

using rawarchive::classRecord;
using rawarchive::rawArchive;

// A Sample whose "mixed" array refers to itself or nests deeply.
QByteArray nestedArrays(int depth, bool selfReference)
{
    // Fills entries 0 to 3 and points "mixed" at UID 4, the first array appended below. The depth
    // must therefore be at least 1.
    plist_t objects = rawarchive::sampleObjects(4);
    for (int i = 0; i < depth; ++i) {                            // 4 ...
        plist_t array = plist_new_dict();
        plist_dict_set_item(array, "$class", plist_new_uid(3));
        plist_t list = plist_new_array();
        // Array i has UID 4 + i. With selfReference it lists itself; otherwise it lists the next
        // one, and the last stays empty. For depth 100 the arrays take UIDs 4 to 103, and 103 ends
        // the chain.
        if (selfReference)
            plist_array_append_item(list, plist_new_uid(4 + i));
        else if (i + 1 < depth)
            plist_array_append_item(list, plist_new_uid(5 + i));
        plist_dict_set_item(array, "NS.objects", list);
        plist_array_append_item(objects, array);
    }
    // Takes over the objects and frees them with the archive, so the tree must not be touched
    // after this.
    return rawArchive(objects);
}

TEST_F(KeyedArchiveTest, MalformedArchivesReadAsNull)
{
    auto a = std::make_shared<Node>();
    a->leaf = richSample();
    a->children = {std::make_shared<Node>()};
    const QByteArray good = archivedDataWithRootObject(a.get());
    ASSERT_TRUE(unarchiveObjectWithData(good));

    // Every truncation of a good archive.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(unarchiveObjectWithData(good.left(n))) << "truncated to " << n;

    struct Case {
        const char *what;
        QByteArray data;
    };
    // Entry 1, the default root, is a dictionary with no "$class".
    plist_t noClass = plist_new_array();
    plist_array_append_item(noClass, plist_new_string("$null"));
    plist_array_append_item(noClass, plist_new_dict());
    // The class reference is valid, but "leaf" points at UID 99 in a table of entries 0 to 2.
    plist_t badUid = plist_new_array();
    plist_array_append_item(badUid, plist_new_string("$null"));
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "$class", plist_new_uid(2));
    plist_dict_set_item(record, "leaf", plist_new_uid(99));
    plist_array_append_item(badUid, record);
    plist_array_append_item(badUid, classRecord("Node"));
    plist_t plain = plist_new_array();
    plist_array_append_item(plain, plist_new_string("$null"));
    // Each tree goes to rawArchive once, which frees it. The "random bytes" case has a correct
    // header, so checking the header alone would not reject it.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"random bytes", QByteArray("bplist00\x01\x02\x03garbage-garbage-garbage")},
        {"xml text", QByteArray("<?xml version=\"1.0\"?><plist><string>x</string></plist>")},
        {"object without class", rawArchive(noClass)},
        {"reference outside the table", rawArchive(badUid)},
        {"root outside the table", rawArchive(plain, 7)},
        {"array holding itself", nestedArrays(1, true)},
        {"10000 nested arrays", nestedArrays(10000, false)},
    };
    // The depth limit must lie between the 10000 arrays refused here and the 100 accepted below.
    for (const Case &c : cases)
        EXPECT_FALSE(unarchiveObjectWithData(c.data)) << c.what;
    // Nesting within the bound is fine.
    EXPECT_TRUE(unarchiveObjectWithData(nestedArrays(100, false)));
}

TEST_F(KeyedArchiveTest, PythonPlistlibReadsAndWritesTheLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto a = std::make_shared<Node>();
    a->leaf = richSample();
    a->children = {std::make_shared<Node>()};
    const QString ours = dir.filePath("ours.archive");
    QFile out(ours);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(archivedDataWithRootObject(a.get()));
    // Closing flushes the buffered bytes, so the Python process sees the complete file.
    out.close();

    QProcess python;
    // Merges stderr into stdout, so a Python traceback appears in the failure message through
    // readAll().
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("python3", {CUTDESK_ARCHIVE_CHECKER, "read", ours, "Node", "Sample", "NSMutableArray",
                             "NSMutableDictionary", "NSImage", "NSColor", "NSFont"});
    // Waits at most 30 seconds. It also returns false if python3 could not be started.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAll().constData();

    const QString theirs = dir.filePath("theirs.archive");
    python.start("python3", {CUTDESK_ARCHIVE_CHECKER, "write", theirs});
    ASSERT_TRUE(python.waitForFinished(30000));
    // Fatal here, unlike the first exit code, because the rest of the test needs the file that
    // Python writes.
    ASSERT_EQ(python.exitCode(), 0) << python.readAll().constData();
    QFile in(theirs);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    auto node = unarchiveObjectOfClass<Node>(in.readAll());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, "from python");
    EXPECT_FALSE(node->next);
    EXPECT_TRUE(node->children.empty());
    ASSERT_TRUE(node->leaf);
    const Sample &s = *node->leaf;
    EXPECT_EQ(s.i32, -42);
    EXPECT_EQ(s.i64, int64_t(1) << 40);
    EXPECT_EQ(s.f32, 0.5f);
    EXPECT_EQ(s.f64, 1.25);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.text, QString::fromUtf8("h\u00e9llo"));
    EXPECT_EQ(s.bytes, QByteArray("\0\1", 2));
    ValueDictionary dict{{QStringLiteral("k")}, {Value{3.5}}};
    // The outer parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the commas inside the braces.
    EXPECT_TRUE(s.mixed == (Value{ValueArray{Value{int64_t(1)}, Value{QStringLiteral("two")}, Value{dict}}}));
    EXPECT_TRUE(s.image.isNull());
    EXPECT_EQ(s.color, QColor(255, 0, 0));
    EXPECT_EQ(s.font, (ArchivedFont{QStringLiteral("Helvetica"), 12.0}));
}

}  // namespace
