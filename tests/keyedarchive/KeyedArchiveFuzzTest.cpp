// Mutated archives must read as null or as some object, never crash; run
// under the address and undefined-behaviour sanitizers.
#include "TestClasses.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>

using namespace archivetest;

namespace {

// Damages archives and feeds them to the reader, which may return nothing or an object but must
// not crash. Both tests archive a small Node graph with a back link, then spoil copies of it: one
// edits raw bytes, the other swaps values inside the parsed property list, which keeps the list
// itself well formed. Fixed seeds make a failing round repeatable. Whatever still decodes goes to
// releaseGraph, which gathers the reachable objects, with collect searching mixed values, and has
// them drop their references.
void collect(const Value &value, std::vector<ArchivablePtr> &found)
{
    // Null pointers are skipped, arrays and dictionary values are searched to any depth, and other
    // kinds of value add nothing.
    if (auto *object = std::get_if<ArchivablePtr>(&value.v)) {
        if (*object)
            found.push_back(*object);
    } else if (auto *array = std::get_if<ValueArray>(&value.v)) {
        for (const Value &v : *array)
            collect(v, found);
    } else if (auto *dict = std::get_if<ValueDictionary>(&value.v)) {
        for (const Value &v : dict->values)
            collect(v, found);
    }
}

void releaseGraph(const ArchivablePtr &root)
{
    std::vector<ArchivablePtr> found{root};
    std::set<Archivable *> seen;
    // The list serves as its own work queue and grows during the loop, so it is walked by index;
    // an iterator would not survive a push_back.
    for (size_t i = 0; i < found.size(); ++i) {
        // A copy, not a reference, because the insertions below may move the list's storage.
        ArchivablePtr object = found[i];
        // Ends the walk on cycles such as a to b to a, and expands a shared object once.
        if (!seen.insert(object.get()).second)
            continue;
        if (auto node = std::dynamic_pointer_cast<Node>(object)) {
            if (node->next)
                found.push_back(node->next);
            if (node->leaf)
                found.push_back(node->leaf);
            found.insert(found.end(), node->children.begin(), node->children.end());
        } else if (auto sample = std::dynamic_pointer_cast<Sample>(object)) {
            collect(sample->mixed, found);
        }
    }
    // The list still owns every object while the references are cut, so no raw pointer in seen
    // dangles before the loop ends.
    for (Archivable *object : seen)
        object->dropReferences();
}

}  // namespace

TEST(KeyedArchiveFuzz, MutatedArchivesNeverCrash)
{
    registerTestClasses();
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->name = QStringLiteral("a");
    a->next = b;
    b->back = a;
    // The shared leaf and the second use of b among the children make the archive refer to the
    // same entries repeatedly.
    a->leaf = b->leaf = richSample();
    a->children = {b, std::make_shared<Node>()};
    const QByteArray good = archivedDataWithRootObject(a.get());
    // The undamaged archive has to decode, or the rounds below would show nothing.
    ASSERT_TRUE(unarchiveObjectWithData(good));

    std::mt19937 random(20261213);
    int decoded = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = good;
        int edits = 1 + random() % 8;
        // A cut at position 0 empties the data, and the modulo below would then divide by zero.
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            qsizetype at = random() % data.size();
            switch (random() % 5) {
            case 0: data[at] = char(random()); break;               // random byte
            case 1: data[at] = char(data[at] ^ (1 << (random() % 8))); break;  // bit flip
            case 2: data.truncate(at); break;                         // cut
            case 3: data.insert(at, char(random())); break;           // insert
            default: data[at] = char(random() % 3 == 0 ? 0xff : random() % 16); break;  // small or huge
            }
        }
        // A readable mutation may hold a retained cycle; cut every reference
        // of what it gives so that the sanitizer's leak check stays quiet.
        if (auto root = unarchiveObjectWithData(data)) {
            ++decoded;
            releaseGraph(root);
        }
    }
    std::printf("%d of 4000 mutations still decode\n", decoded);
    // Most single-byte edits of string or number bytes still decode.
    EXPECT_GT(decoded, 0);
}

// Well-formed property lists whose archive structure is wrong: references to
// other entries, values of other kinds, broken class records.
TEST(KeyedArchiveFuzz, RewiredArchivesNeverCrash)
{
    registerTestClasses();
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->next = b;
    b->back = a;
    a->leaf = richSample();
    a->children = {b, std::make_shared<Node>()};
    const QByteArray good = archivedDataWithRootObject(a.get());
    plist_t parsed = nullptr;
    plist_from_bin(good.constData(), uint32_t(good.size()), &parsed);
    ASSERT_TRUE(parsed);
    // The edits replace values inside the records and leave the number of entries alone, so this
    // count holds for each copy.
    const uint32_t count = plist_array_get_size(plist_dict_get_item(parsed, "$objects"));

    std::mt19937 random(7);
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        // Each round damages a fresh deep copy, so edits do not pile up from round to round.
        plist_t archive = plist_copy(parsed);
        plist_t objects = plist_dict_get_item(archive, "$objects");
        for (int e = 1 + random() % 3; e > 0; --e) {
            plist_t target = plist_array_get_item(objects, random() % count);
            // Strings, data and empty records are passed over, so a round can end with fewer edits
            // than it drew, or none.
            if (plist_get_node_type(target) != PLIST_DICT || plist_dict_get_size(target) == 0)
                continue;
            // Pick one entry of the record, or an element of its list.
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(target, &it);
            char *key = nullptr;
            plist_t value = nullptr;
            // Runs skip + 1 times: after the pass with skip at 0 the unsigned value wraps round
            // and skip + 1 becomes 0. A draw of 2 stops at the third entry. Each key is allocated
            // by libplist, so the previous one is freed first.
            for (uint32_t skip = random() % plist_dict_get_size(target); skip + 1 > 0; --skip) {
                free(key);
                key = nullptr;
                plist_dict_next_item(target, it, &key, &value);
            }
            free(it);
            if (!key)
                continue;
            plist_t replacement;
            switch (random() % 5) {
            // Two of the possible references, count and count + 1, point past the end of the
            // table.
            case 0: replacement = plist_new_uid(random() % (count + 2)); break;
            case 1: replacement = plist_new_uint(random() % 3 == 0 ? ~uint64_t(0) : random()); break;
            case 2: replacement = plist_new_string("Node"); break;
            case 3: replacement = plist_new_real(1e300); break;
            default: replacement = plist_new_array(); break;
            }
            // The list or record takes ownership of the replacement, so it is not freed here.
            if (value && plist_get_node_type(value) == PLIST_ARRAY && plist_array_get_size(value) > 0)
                plist_array_set_item(value, replacement, random() % plist_array_get_size(value));
            else
                plist_dict_set_item(target, key, replacement);
            free(key);
        }
        char *bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(archive, &bytes, &length);
        plist_free(archive);
        // QByteArray copies the bytes, so libplist's buffer can be released at once.
        QByteArray data(bytes, length);
        plist_to_bin_free(bytes);
        if (auto root = unarchiveObjectWithData(data)) {
            ++decoded;
            releaseGraph(root);
        }
    }
    plist_free(parsed);
    std::printf("%d of 3000 rewired archives still decode\n", decoded);
    EXPECT_GT(decoded, 0);
}
