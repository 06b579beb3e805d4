// Files that are no project, or a project with fields of the wrong kind, read
// as null or with defaults and never crash; rows beyond any real project's
// length are named for the opener's refusal; run under the sanitizers.
#include "CommonClass.h"
#include "ProjectFixture.h"
#include "ProjectRows.h"
#include "RawArchive.h"
#include "TestSupport.h"

#include <plist/plist.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

// Resident memory that reading every crafted file may take at its peak.
constexpr long long kMaxResidentBytes = 512LL << 20;

class ProjectBadFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerProjectClasses();
        ASSERT_TRUE(dir_.isValid());
        good_ = keyedarchive::archivedDataWithRootObject(makeProject().get());
    }

    std::shared_ptr<CutDeskInfo> open(const QByteArray &data, QString *damage = nullptr)
    {
        const QString path = dir_.filePath("p.QXProj");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A short write (a full disk) must not pass for a project the reader refused.
        EXPECT_EQ(file.write(data), data.size()) << file.errorString().toStdString();
        EXPECT_TRUE(file.flush()) << file.errorString().toStdString();
        file.close();
        return openProjectFile(path, damage);
    }

    QTemporaryDir dir_;
    QByteArray good_;
};

using rawarchive::toBinary;

TEST_F(ProjectBadFiles, NonProjectsReadAsNull)
{
    ASSERT_TRUE(open(good_));
    auto clip = makeProject()->videoData[0];
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"random bytes", QByteArray::fromHex("62706c6973743030deadbeef00112233445566778899")},
        {"text", QByteArray("<?xml version=\"1.0\"?><project/>")},
        {"a clip as root", keyedarchive::archivedDataWithRootObject(clip.get())},
        {"a record as root", VRXtimeAxisDataInfo::objectToData(makeProject()->videoAViewsInfo[0].get())},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(open(c.data)) << c.what;
    for (qsizetype n = 0; n < good_.size(); n += 1 + n / 64)
        EXPECT_FALSE(open(good_.left(n))) << "truncated to " << n;
    EXPECT_FALSE(openProjectFile(dir_.filePath("missing.QXProj")));
}

// Every field of every object, in turn, holds something of the wrong kind.
TEST_F(ProjectBadFiles, FieldsOfTheWrongKindReadWithDefaults)
{
    plist_t parsed = nullptr;
    plist_from_bin(good_.constData(), uint32_t(good_.size()), &parsed);
    ASSERT_TRUE(parsed);
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    const uint32_t count = plist_array_get_size(objects);
    uint64_t rootUid = 0;
    plist_get_uid_val(plist_dict_get_item(plist_dict_get_item(parsed, "$top"), "root"), &rootUid);
    // The arrays of the root's lists and rows.
    std::set<uint64_t> listArrays;
    for (const char *key : {"videoData", "imageData", "audioData", "saveInfo", "videoAViewsInfo", "videoBViewsInfo",
                            "textViewsInfo", "audioViewsInfo"}) {
        uint64_t uid = 0;
        plist_get_uid_val(plist_dict_get_item(plist_array_get_item(objects, uint32_t(rootUid)), key), &uid);
        listArrays.insert(uid);
    }
    int variants = 0;
    int read = 0;
    for (uint32_t index = 0; index < count; ++index) {
        plist_t record = plist_array_get_item(objects, index);
        if (plist_get_node_type(record) != PLIST_DICT || !plist_dict_get_item(record, "$class"))
            continue;
        std::vector<std::string> keys;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(record, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(record, it, &key, &value);
            if (!key)
                break;
            if (std::string(key) != "$class")
                keys.push_back(key);
            free(key);
        }
        free(it);
        for (const std::string &key : keys) {
            // One wrong kind per field, taken in turn.
            const int kind = variants % 4;
            // The root's lists and rows, and their arrays' contents, refuse
            // the file instead (below).
            const bool list = (index == rootUid && key != "fileName" && key != "muteAudio") ||
                              (listArrays.count(index) && key == "NS.objects");
            plist_t archive = plist_copy(parsed);
            plist_t target = plist_array_get_item(plist_dict_get_item(archive, "$objects"), index);
            plist_t wrong = kind == 0   ? plist_new_string("text instead")
                            : kind == 1 ? plist_new_uint(7)
                            : kind == 2 ? plist_new_uid(rootUid)      // an object of another class
                                        : plist_new_uid(count + 5);  // a reference to nothing
            plist_dict_set_item(target, key.c_str(), wrong);
            auto project = open(toBinary(archive));
            plist_free(archive);
            ++variants;
            if (list) {
                EXPECT_FALSE(project) << "list " << key << ", kind " << kind;
            } else if (kind < 3) {
                EXPECT_TRUE(project) << "field " << key << " of object " << index << ", kind " << kind;
                ++read;
            }
        }
    }
    plist_free(parsed);
    EXPECT_GT(variants, 400);
    EXPECT_GT(read, 300);
}

TEST_F(ProjectBadFiles, WrongKindsGiveTheDefaultOfTheField)
{
    plist_t parsed = nullptr;
    plist_from_bin(good_.constData(), uint32_t(good_.size()), &parsed);
    ASSERT_TRUE(parsed);
    plist_t root = plist_array_get_item(plist_dict_get_item(parsed, "$objects"), 1);
    plist_dict_set_item(root, "muteAudio", plist_new_string("loud"));  // a number as text
    plist_dict_set_item(root, "fileName", plist_new_uint(3));          // text as a number
    auto project = open(toBinary(parsed));
    plist_free(parsed);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->muteAudio, 0);
    EXPECT_TRUE(project->fileName.isNull());
    EXPECT_EQ(project->videoAViewsInfo.size(), 2u) << "the rest stays";
}

// A list or a row holding something else than its objects would open empty,
// with no word, and the next save would make the loss final: the file is
// refused as broken. A list that is missing or null opens empty.
TEST_F(ProjectBadFiles, ListsAndRowsOfTheWrongTypeRefuseTheFile)
{
    plist_t parsed = nullptr;
    plist_from_bin(good_.constData(), uint32_t(good_.size()), &parsed);
    ASSERT_TRUE(parsed);
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    uint64_t videoData = 0;  // the video list: an array of clips
    plist_get_uid_val(plist_dict_get_item(plist_array_get_item(objects, 1), "videoData"), &videoData);
    const struct {
        const char *what;
        const char *key;
        plist_t value;  // null: the key removed
        bool opens;
    } cases[] = {
        {"the main row as a number", "videoAViewsInfo", plist_new_uint(3), false},
        {"the main row as the project itself", "videoAViewsInfo", plist_new_uid(1), false},
        {"the main row as the video list", "videoAViewsInfo", plist_new_uid(videoData), false},
        {"the audio row as text", "audioViewsInfo", plist_new_string("row"), false},
        {"the export target as the project", "saveInfo", plist_new_uid(1), false},
        {"the video list as a number", "videoData", plist_new_uint(3), false},
        {"the main row null", "videoAViewsInfo", plist_new_uid(0), true},
        {"the main row missing", "videoAViewsInfo", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plist_t archive = plist_copy(parsed);
        plist_t root = plist_array_get_item(plist_dict_get_item(archive, "$objects"), 1);
        if (c.value)
            plist_dict_set_item(root, c.key, c.value);
        else
            plist_dict_remove_item(root, c.key);
        auto project = open(toBinary(archive));
        plist_free(archive);
        EXPECT_EQ(bool(project), c.opens);
        if (project) {
            EXPECT_TRUE(project->videoAViewsInfo.empty());
            EXPECT_EQ(project->videoData.size(), 2u) << "the rest stays";
        }
    }
    plist_free(parsed);
}

// A row whose array holds something else than its records in its contents,
// or whose key is misspelt by one byte, would open empty with no word, and
// the next save would make the loss final: the file is refused as broken, and
// the refusal names the row and what the file holds there. A row that is
// missing with no stray key in its place, or null, still opens empty (older
// and other writers); a stray key beside a row that is there is ignored.
TEST_F(ProjectBadFiles, DamagedRowsRefuseTheFileAndSayWhatIsDamaged)
{
    plist_t parsed = nullptr;
    plist_from_bin(good_.constData(), uint32_t(good_.size()), &parsed);
    ASSERT_TRUE(parsed);
    const auto uidIn = [](plist_t dict, const char *key) {
        uint64_t uid = 0;
        plist_get_uid_val(plist_dict_get_item(dict, key), &uid);
        return uid;
    };
    const uint64_t mainRow = uidIn(plist_array_get_item(plist_dict_get_item(parsed, "$objects"), 1), "videoAViewsInfo");
    ASSERT_NE(mainRow, 0u);
    // What each case does to a copy of the archive: its root and the row
    // array of the key.
    using Mutation = std::function<void(plist_t root, plist_t rowArray)>;
    const auto contents = [](std::function<plist_t()> make) -> Mutation {
        return [make](plist_t, plist_t rowArray) { plist_dict_set_item(rowArray, "NS.objects", make()); };
    };
    const auto item = [](uint32_t index, std::function<plist_t()> make) -> Mutation {
        return [index, make](plist_t, plist_t rowArray) {
            plist_array_set_item(plist_dict_get_item(rowArray, "NS.objects"), make(), index);
        };
    };
    const auto direct = [](const char *key, std::function<plist_t()> make) -> Mutation {
        return [key, make](plist_t root, plist_t) { plist_dict_set_item(root, key, make()); };
    };
    const auto rename = [](const char *key, const char *as) -> Mutation {
        return [key, as](plist_t root, plist_t) {
            plist_t value = plist_copy(plist_dict_get_item(root, key));
            plist_dict_remove_item(root, key);
            plist_dict_set_item(root, as, value);
        };
    };
    const auto blob = [] { return plist_new_data("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16); };
    const auto nan = [] { return plist_new_real(std::nan("")); };
    const auto minusInf = [] { return plist_new_real(-HUGE_VAL); };
    const auto firstRecord = [&] {
        uint64_t uid = 0;
        plist_get_uid_val(plist_array_get_item(plist_dict_get_item(plist_array_get_item(
                                                   plist_dict_get_item(parsed, "$objects"), uint32_t(mainRow)),
                                               "NS.objects"),
                                               0),
                          &uid);
        return plist_new_uid(uid);
    };
    // A row's key misspelt: the row is missing, a stray key stands in its place.
    const auto missing = [](const char *row, const char *stray) {
        return QStringLiteral("%1 is missing, and the file holds the unknown key \u201c%2\u201d in its place.")
            .arg(QLatin1String(row), QLatin1String(stray));
    };
    const struct {
        const char *what;
        const char *key;  // the row changed
        Mutation change;
        QString damage;  // what the refusal says; null: the project opens
    } cases[] = {
        {"main row: contents a single UID", "videoAViewsInfo", contents(firstRecord),
         "The main video row (videoAViewsInfo) is damaged: it holds an array whose contents are a single reference, "
         "not a list."},
        {"main row: contents NaN", "videoAViewsInfo", contents(nan),
         "The main video row (videoAViewsInfo) is damaged: it holds an array whose contents are the value NaN (not a "
         "number), not a list."},
        {"overlay row: contents -inf", "videoBViewsInfo", contents(minusInf),
         "The overlay row (videoBViewsInfo) is damaged: it holds an array whose contents are the number minus "
         "infinity, not a list."},
        {"audio row: contents a data blob", "audioViewsInfo", contents(blob),
         "The audio row (audioViewsInfo) is damaged: it holds an array whose contents are a data block of 16 bytes, "
         "not a list."},
        {"audio row: contents text", "audioViewsInfo", contents([] { return plist_new_string("clips"); }),
         "The audio row (audioViewsInfo) is damaged: it holds an array whose contents are the text \u201cclips\u201d, "
         "not a list."},
        {"caption row: contents a number", "textViewsInfo", contents([] { return plist_new_uint(2); }),
         "The caption row (textViewsInfo) is damaged: it holds an array whose contents are the number 2, not a list."},
        {"main row: contents gone", "videoAViewsInfo",
         [](plist_t, plist_t rowArray) { plist_dict_remove_item(rowArray, "NS.objects"); },
         "The main video row (videoAViewsInfo) is damaged: it holds an array that has lost its contents."},
        {"main row: an item null", "videoAViewsInfo", item(1, [] { return plist_new_uid(0); }),
         "The main video row (videoAViewsInfo) is damaged: its item 2 is null."},
        {"overlay row: an item NaN", "videoBViewsInfo", item(0, nan),
         "The overlay row (videoBViewsInfo) is damaged: its item 1 is the value NaN (not a number)."},
        {"main row: an item the project itself", "videoAViewsInfo", item(0, [] { return plist_new_uid(1); }),
         "The main video row (videoAViewsInfo) is damaged: its item 1 is an object of the class "
         "\u201cCutDeskInfo\u201d."},
        {"main row itself NaN", "videoAViewsInfo", direct("videoAViewsInfo", nan),
         "The main video row (videoAViewsInfo) is damaged: it holds the value NaN (not a number) instead of a list."},
        {"audio row itself a data blob", "audioViewsInfo", direct("audioViewsInfo", blob),
         "The audio row (audioViewsInfo) is damaged: it holds a data block of 16 bytes instead of a list."},
        {"main row itself a bare list", "videoAViewsInfo",
         direct("videoAViewsInfo", [&] {
             plist_t list = plist_new_array();
             plist_array_append_item(list, firstRecord());
             return list;
         }),
         "The main video row (videoAViewsInfo) is damaged: it holds a bare list of 1 entry, not an archived array."},
        {"main row key with a byte changed", "videoAViewsInfo", rename("videoAViewsInfo", "videoAViewsInfp"),
         missing("The main video row (videoAViewsInfo)", "videoAViewsInfp")},
        {"overlay row key with a byte left out", "videoBViewsInfo", rename("videoBViewsInfo", "videoBViewInfo"),
         missing("The overlay row (videoBViewsInfo)", "videoBViewInfo")},
        {"audio row key with a byte added", "audioViewsInfo", rename("audioViewsInfo", "audioViewsInfos"),
         missing("The audio row (audioViewsInfo)", "audioViewsInfos")},
        {"main row key with a letter's case changed", "videoAViewsInfo", rename("videoAViewsInfo", "VideoAViewsInfo"),
         missing("The main video row (videoAViewsInfo)", "VideoAViewsInfo")},
        {"video list key misspelt", "videoData", rename("videoData", "videoDat4"),
         missing("The video list (videoData)", "videoDat4")},
        // Opened as before: files with fewer fields open with defaults, keys
        // no project reads are ignored.
        {"main row missing", "videoAViewsInfo",
         [](plist_t root, plist_t) { plist_dict_remove_item(root, "videoAViewsInfo"); }, QString()},
        {"main row missing beside an unrelated key", "videoAViewsInfo",
         [](plist_t root, plist_t) {
             plist_dict_remove_item(root, "videoAViewsInfo");
             plist_dict_set_item(root, "comment", plist_new_string("cut 3"));
         },
         QString()},
        {"main row null", "videoAViewsInfo", direct("videoAViewsInfo", [] { return plist_new_uid(0); }), QString()},
        {"a near key beside the main row", "videoAViewsInfo", direct("videoAViewsInfp", nan), QString()},
        {"main row empty", "videoAViewsInfo", contents([] { return plist_new_array(); }), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plist_t archive = plist_copy(parsed);
        plist_t objects = plist_dict_get_item(archive, "$objects");
        plist_t root = plist_array_get_item(objects, 1);
        c.change(root, plist_array_get_item(objects, uint32_t(uidIn(plist_array_get_item(
                                                                          plist_dict_get_item(parsed, "$objects"), 1),
                                                                      c.key))));
        QString damage = QStringLiteral("not set");
        const auto project = open(toBinary(archive), &damage);
        plist_free(archive);
        if (!c.damage.isNull()) {
            EXPECT_FALSE(project);
            EXPECT_EQ(damage, c.damage);
        } else {
            ASSERT_TRUE(project);
            EXPECT_TRUE(damage.isEmpty()) << damage.toStdString();
            EXPECT_EQ(project->videoData.size(), 2u) << "the rest stays";
        }
    }
    plist_free(parsed);
}

// Records and clips nested through idTag and timeAxisDataInfo.
QByteArray nestedProject(int depth)
{
    plist_t objects = plist_new_array();
    auto append = [&](plist_t node) {
        plist_array_append_item(objects, node);
        return uint64_t(plist_array_get_size(objects) - 1);
    };
    auto classRecord = [&](const char *name) { return append(rawarchive::classRecord(name)); };
    append(plist_new_string("$null"));
    const uint64_t root = append(plist_new_dict());
    const uint64_t projectClass = classRecord("CutDeskInfo");
    const uint64_t arrayClass = classRecord("NSMutableArray");
    const uint64_t recordClass = classRecord("VRXtimeAxisDataInfo");
    const uint64_t clipClass = classRecord("VideoInfo");
    const uint64_t row = append(plist_new_dict());
    const uint64_t first = plist_array_get_size(objects);
    for (int i = 0; i < depth; ++i) {
        plist_t record = plist_new_dict();
        plist_dict_set_item(record, "$class", plist_new_uid(recordClass));
        plist_dict_set_item(record, "idTag", plist_new_uid(first + 2 * i + 1));
        append(record);
        plist_t clip = plist_new_dict();
        plist_dict_set_item(clip, "$class", plist_new_uid(clipClass));
        plist_dict_set_item(clip, "timeAxisDataInfo", plist_new_uid(i + 1 < depth ? first + 2 * i + 2 : 0));
        append(clip);
    }
    plist_t rowDict = plist_array_get_item(objects, uint32_t(row));
    plist_dict_set_item(rowDict, "$class", plist_new_uid(arrayClass));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_uid(first));
    plist_dict_set_item(rowDict, "NS.objects", list);
    plist_t rootDict = plist_array_get_item(objects, uint32_t(root));
    plist_dict_set_item(rootDict, "$class", plist_new_uid(projectClass));
    plist_dict_set_item(rootDict, "videoAViewsInfo", plist_new_uid(row));

    return rawarchive::rawArchive(objects, root);
}

TEST_F(ProjectBadFiles, DeepNestingReadsAsNull)
{
    auto shallow = open(nestedProject(50));
    ASSERT_TRUE(shallow);
    ASSERT_EQ(shallow->videoAViewsInfo.size(), 1u);
    EXPECT_TRUE(shallow->videoAViewsInfo[0]->videoInfo());
    EXPECT_FALSE(open(nestedProject(10000)));
}

// Files made to exhaust the reader, by crafted_projects.py: deep nesting
// that libplist would parse or free recursively, small files that expand to
// gigabytes through shared references, and one large image shared by many
// records. Each is refused, or read with its shared image decoded once,
// within bounded memory.
TEST_F(ProjectBadFiles, CraftedFilesAreRefusedWithinBoundedMemory)
{
    const auto made =
        testsupport::Run({"/usr/bin/python3", CUTDESK_CRAFTED_PROJECTS, dir_.path().toStdString()}, {{}, true});
    ASSERT_EQ(made.status, 0) << made.errors;

    const struct {
        const char *file;
        bool opens;
    } cases[] = {
        {"deep-binary.QXProj", false},   // 100 000 arrays deep
        {"deep-xml.QXProj", false},      // 1 000 000 arrays deep
        {"shared-nodes.QXProj", false},  // 100 KB used 1 000 000 times by the property list
        {"shared-uids.QXProj", false},   // 100 KB used 1 000 000 times by the archive
        {"shared-huge-image.QXProj", false},  // 5000 x 5000 pixels
        {"shared-image.QXProj", true},        // 1000 x 1000 pixels, 40 times
    };
    for (const auto &c : cases) {
        auto project = openProjectFile(dir_.filePath(c.file));
        EXPECT_EQ(bool(project), c.opens) << c.file;
        if (!project || QByteArray(c.file) != "shared-image.QXProj")
            continue;
        ASSERT_EQ(project->videoAViewsInfo.size(), 40u);
        const QImage &first = project->videoAViewsInfo[0]->image;
        EXPECT_EQ(first.size(), QSize(1000, 1000));
        for (const auto &record : project->videoAViewsInfo)
            EXPECT_EQ(record->image.cacheKey(), first.cacheKey()) << "decoded once, shared by every record";
    }
    EXPECT_LT(testsupport::PeakResidentBytes(), kMaxResidentBytes);
}

// A file of more than 1 GiB (sparse here) is refused without being read.
TEST_F(ProjectBadFiles, OversizedFilesAreNotRead)
{
    const QString path = dir_.filePath("huge.QXProj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(good_) == good_.size() && file.resize((qint64(1) << 30) + 1));
    file.close();
    EXPECT_FALSE(openProjectFile(path));
    EXPECT_LT(testsupport::PeakResidentBytes(), kMaxResidentBytes);
}

TEST_F(ProjectBadFiles, MutatedProjectsNeverCrash)
{
    std::mt19937 random(5);
    int read = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray data = good_;
        for (int e = 1 + random() % 4; e > 0; --e) {
            qsizetype at = random() % data.size();
            data[at] = random() % 2 ? char(random()) : char(data[at] ^ (1 << random() % 8));
        }
        if (auto project = CommonClass::DatatoObj(data))
            ++read;
    }
    EXPECT_GT(read, 0);
}

// A time no edit can have (10^9 s, negative, not a number) in any field
// refuses the project as broken, naming the list or row and the item that
// holds it as the refusals of a row's contents do; a long but real one (ten
// hours) opens.
TEST_F(ProjectBadFiles, ProjectsWithAbsurdTimesAreRefused)
{
    using Edit = std::function<void(CutDeskInfo &, double)>;
    const struct {
        const char *field;
        Edit set;
        const char *holder;  // the list or row, and the item, the refusal names
    } fields[] = {
        {"start on the timeline", [](CutDeskInfo &p, double t) { p.videoAViewsInfo[0]->currStartTime = float(t); },
         "The main video row (videoAViewsInfo) is damaged: its item 1"},
        {"length on the timeline", [](CutDeskInfo &p, double t) { p.videoAViewsInfo[1]->currTimeLen = float(t); },
         "The main video row (videoAViewsInfo) is damaged: its item 2"},
        {"in-point", [](CutDeskInfo &p, double t) { p.videoBViewsInfo[0]->startTime = float(t); },
         "The overlay row (videoBViewsInfo) is damaged: its item 1"},
        {"out-point", [](CutDeskInfo &p, double t) { p.audioViewsInfo[0]->endTime = float(t); },
         "The audio row (audioViewsInfo) is damaged: its item 1"},
        {"media length", [](CutDeskInfo &p, double t) { p.textViewsInfo[0]->videoLen = float(t); },
         "The caption row (textViewsInfo) is damaged: its item 1"},
        {"transition length", [](CutDeskInfo &p, double t) { p.videoAViewsInfo[1]->transitionTimeLen = float(t); },
         "The main video row (videoAViewsInfo) is damaged: its item 2"},
        {"clip of a row", [](CutDeskInfo &p, double t) { p.videoAViewsInfo[0]->videoInfo()->videoTime = t; },
         "The main video row (videoAViewsInfo) is damaged: its item 1"},
        {"clip of the list", [](CutDeskInfo &p, double t) { p.videoData[1]->videoTime = t; },
         "The video list (videoData) is damaged: its item 2"},
        {"sound file", [](CutDeskInfo &p, double t) { p.audioData[0]->audioInfo->audioTime = t; },
         "The audio list (audioData) is damaged: its item 1"},
        {"file information", [](CutDeskInfo &p, double t) { p.videoData[0]->fileInfo->totalTime = t; },
         "The video list (videoData) is damaged: its item 1"},
        {"split length (minutes)", [](CutDeskInfo &p, double t) { p.saveInfo[0]->splitTime = t / 60.0; },
         "The export target (saveInfo) is damaged: its item 1"},
    };
    const double absurd[] = {1e9, -1.0, std::nan(""), HUGE_VAL};
    for (const auto &f : fields) {
        for (double t : absurd) {
            auto project = makeProject();
            f.set(*project, t);
            QString damage;
            EXPECT_FALSE(open(keyedarchive::archivedDataWithRootObject(project.get()), &damage))
                << f.field << " " << t;
            EXPECT_EQ(damage, QString::fromUtf8(f.holder) + " holds a time outside 0 to 168 hours.")
                << f.field << " " << t;
        }
        auto project = makeProject();
        f.set(*project, 36000.0);
        EXPECT_TRUE(open(keyedarchive::archivedDataWithRootObject(project.get()))) << f.field << " ten hours";
    }
}

// A name of 100 MB (a clip's, on the timeline) is cut when the project is
// read: measuring and eliding it would hold the editor for minutes. Every
// string of a project is cut so, far above any real one.
TEST_F(ProjectBadFiles, HugeStringsAreCutWhenRead)
{
    plist_t parsed = nullptr;
    plist_from_bin(good_.constData(), uint32_t(good_.size()), &parsed);
    ASSERT_TRUE(parsed);
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    auto uidOf = [](plist_t record, const char *key) {
        uint64_t uid = 0;
        plist_get_uid_val(plist_dict_get_item(record, key), &uid);
        return uid;
    };
    // The first record of the main row gets a name of its own.
    const uint64_t row = uidOf(plist_array_get_item(objects, 1), "videoAViewsInfo");
    uint64_t first = 0;
    plist_t rowList = plist_dict_get_item(plist_array_get_item(objects, uint32_t(row)), "NS.objects");
    plist_get_uid_val(plist_array_get_item(rowList, 0), &first);
    plist_array_append_item(objects, plist_new_string(std::string(100 << 20, 'x').c_str()));
    plist_dict_set_item(plist_array_get_item(objects, uint32_t(first)), "nameStr",
                        plist_new_uid(plist_array_get_size(objects) - 1));
    QByteArray data = toBinary(parsed);
    plist_free(parsed);
    auto project = open(std::exchange(data, {}));
    ASSERT_TRUE(project);
    const QString read = project->videoAViewsInfo[0]->nameStr;
    EXPECT_EQ(read.size(), keyedarchive::Limits{}.maxStringLength);
    EXPECT_EQ(read, QString(read.size(), QLatin1Char('x')));
    EXPECT_EQ(project->videoAViewsInfo[1]->nameStr, makeProject()->videoAViewsInfo[1]->nameStr) << "others as written";
}

}  // namespace

namespace {

// A row of `count` items of the row's kind, each of 5 s after the previous.
void fillRow(CutDeskInfo &project, const QString &rowID, int count)
{
    for (const projectrows::Row &row : projectrows::rowsOf(project)) {
        if (row.id != rowID)
            continue;
        auto &records = const_cast<CutDeskInfo::Records &>(*row.records);
        records.clear();
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<VRXtimeAxisDataInfo>();
            record->currStartTime = 5.f * float(i);
            record->currTimeLen = record->endTime = 5;
            if (rowID == QLatin1String("AxisText")) {
                record->type = VRXtimeAxisDataInfo::kText;
                record->idTag = std::make_shared<TextInfo>();
            } else {
                record->type = rowID == QLatin1String("AxisAudio") ? VRXtimeAxisDataInfo::kAudio
                                                                   : VRXtimeAxisDataInfo::kVideo;
                auto clip = std::make_shared<VideoInfo>();
                clip->videoPath = QStringLiteral("/media/clip.mp4");
                record->idTag = clip;
            }
            records.push_back(record);
        }
    }
}

}  // namespace

// A row of more items than any project this editor saves (ten times what
// the engine takes on a line) makes the opener refuse the file as broken,
// and says why: the row, its count and the bound. Up to the bound a row is
// no reason; the engine's own limit is not one either.
TEST_F(ProjectBadFiles, RowsBeyondTheBoundAreNamedWithTheirCounts)
{
    using projectrows::kRowItemsBound;
    EXPECT_EQ(kRowItemsBound, 10 * 1024);
    const struct {
        const char *row;
        const char *said;  // how the reason names it
    } rows[] = {{"AxisVideo", "its main video row holds 10241 clips"},
                {"AxisVideoB", "its second video row holds 10241 clips"},
                {"AxisText", "its caption row holds 10241 captions"},
                {"AxisAudio", "its audio row holds 10241 clips"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        auto project = makeProject();
        fillRow(*project, r.row, kRowItemsBound);
        EXPECT_EQ(projectrows::beyondBound(*project), QString());
        fillRow(*project, r.row, kRowItemsBound + 1);
        EXPECT_EQ(projectrows::beyondBound(*project),
                  QStringLiteral("A row of a project holds at most 10240 items, and %1.").arg(r.said));
    }
    // Two rows beyond it are both named.
    auto project = makeProject();
    fillRow(*project, "AxisVideo", kRowItemsBound + 5);
    fillRow(*project, "AxisAudio", kRowItemsBound + 1);
    EXPECT_EQ(projectrows::beyondBound(*project),
              "A row of a project holds at most 10240 items, and its main video row holds 10245 clips, its audio row "
              "holds 10241 clips.");
    // A file with such a row is refused as it is read, with that reason
    // (written by crafted_projects.py: the archive writer takes long over so
    // many records).
    const QString file = dir_.filePath("long.QXProj");
    const auto made = testsupport::Run(
        {"/usr/bin/python3", CUTDESK_CRAFTED_PROJECTS, "--long-rows", file.toStdString(), "AxisText", "10241", "-"},
        {{}, true});
    ASSERT_EQ(made.status, 0) << made.errors;
    QString damage;
    EXPECT_FALSE(openProjectFile(file, &damage)) << "refused as it is read";
    EXPECT_EQ(damage, "A row of a project holds at most 10240 items, and its caption row holds 10241 captions.");
    // A row that long whose later clips start beyond any project's length:
    // the row's length is the reason given.
    const QString far = dir_.filePath("far.QXProj");
    const auto farMade = testsupport::Run({"/usr/bin/python3", CUTDESK_CRAFTED_PROJECTS, "--long-rows", "--every", "100",
                                           far.toStdString(), "AxisAudio", "10241", "/media/clip.mp4"},
                                          {{}, true});
    ASSERT_EQ(farMade.status, 0) << farMade.errors;
    EXPECT_FALSE(openProjectFile(far, &damage));
    EXPECT_EQ(damage, "A row of a project holds at most 10240 items, and its audio row holds 10241 clips.");
}
