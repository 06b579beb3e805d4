#pragma once
// Builds keyed archives by hand, entry by entry, for archives that the
// writer would never make (broken references, deep nesting).
#include <plist/plist.h>

#include <QByteArray>

namespace rawarchive {

// The binary property list of a plist tree (which stays the caller's).
inline QByteArray toBinary(plist_t tree)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &bytes, &length);
    QByteArray data(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return data;
}

// A class record naming one class.
inline plist_t classRecord(const char *name)
{
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "$classname", plist_new_string(name));
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string(name));
    plist_dict_set_item(record, "$classes", classes);
    return record;
}

// "$objects" of a test Sample (archivetest::Sample) whose "mixed" value is
// the entry at mixedUid: "$null", the Sample (1), its class record (2) and
// an "NSArray" class record (3); further entries are the caller's.
inline plist_t sampleObjects(uint64_t mixedUid)
{
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t sample = plist_new_dict();
    plist_dict_set_item(sample, "$class", plist_new_uid(2));
    plist_dict_set_item(sample, "mixed", plist_new_uid(mixedUid));
    plist_array_append_item(objects, sample);
    plist_array_append_item(objects, classRecord("Sample"));
    plist_array_append_item(objects, classRecord("NSArray"));
    return objects;
}

// The archive of "$objects" (taken over) with the root at the given UID.
inline QByteArray rawArchive(plist_t objects, uint64_t root = 1)
{
    plist_t archive = plist_new_dict();
    plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive, "$version", plist_new_uint(100000));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(root));
    plist_dict_set_item(archive, "$top", top);
    plist_dict_set_item(archive, "$objects", objects);
    QByteArray data = toBinary(archive);
    plist_free(archive);
    return data;
}

}  // namespace rawarchive
