#pragma once
// A look at the raw bytes of a property list before libplist parses them.
//
// libplist builds its tree recursively from a binary list (and frees any tree
// recursively), and builds a new node for every reference to a shared object
// of a binary list. A crafted file can so overflow the stack or expand a small
// file into gigabytes before the archive reader sees a single node. These
// scans follow the same structure as libplist does, without building
// anything and without recursion, and say whether the tree would stay within
// the bounds. Not part of the public interface; reentrant.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace keyedarchive {

// Estimated memory of one node of libplist's tree (the node and its data
// record with their allocation overhead), in bytes.
inline constexpr uint64_t kListNodeBytes = 96;

struct ListBounds {
    int maxDepth = 0;               // arrays and dictionaries (elements of an XML list) inside each other
    uint64_t maxExpandedBytes = 0;  // estimated bytes of the parsed tree, every use of a shared object counted
};

// A binary property list ("bplist00") whose trailer, offset table and object
// references can be followed, without a reference cycle, within the bounds.
// False for anything else, including what libplist would reject anyway.
bool binaryListWithinBounds(const char *data, size_t size, const ListBounds &bounds);

// An XML text whose elements nest no deeper than bounds.maxDepth and whose
// elements and text fit bounds.maxExpandedBytes. Comments, CDATA sections,
// processing instructions and declarations are passed over as libplist
// passes over them, each ending at its first end mark, so that no tag is
// ever passed over that libplist reads.
bool xmlListWithinBounds(const char *data, size_t size, const ListBounds &bounds);

// The scan that libplist's own choice of parser calls for: binary for data
// starting with "bplist00", XML for anything else.
inline bool listWithinBounds(const char *data, size_t size, const ListBounds &bounds)
{
    constexpr char kBinaryMagic[] = "bplist00";
    constexpr size_t kMagicBytes = sizeof(kBinaryMagic) - 1;
    if (data && size >= kMagicBytes && std::memcmp(data, kBinaryMagic, kMagicBytes) == 0)
        return binaryListWithinBounds(data, size, bounds);
    return xmlListWithinBounds(data, size, bounds);
}

}  // namespace keyedarchive
