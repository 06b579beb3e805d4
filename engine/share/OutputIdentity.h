// Which file an export wrote, and whether it is still there as written.
//
// The encoder ("ffenc") takes the identity of its output file (device and
// inode) as it creates it and hands it to the engine in the ring blocks; both
// look again before an export is told as finished: a folder removed or
// renamed, or a file removed or replaced under the same name while it was
// written, leaves nothing, or something else, at the path the user will look
// at.
#pragma once

#include <cstdint>
#include <string>

namespace share {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool known() const { return device != 0 || inode != 0; }
  bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// The folder part of `path` ("." for a bare name).
std::string FolderOf(const std::string& path);

// The identity and size of what `path` names now (without following a last
// symbolic link). False when nothing is there.
bool IdentityOf(const std::string& path, FileIdentity* identity, int64_t* bytes = nullptr);

// Whether `path` names the file `identity` (known) now, without following a
// last symbolic link: what may be removed as that file.
bool StillNames(const std::string& path, const FileIdentity& identity);

// "" when `path` still names the file `written` and, when `bytes` is 0 or
// more, holds that many bytes; otherwise why not, as one sentence without a
// full stop that names the file or its folder.
std::string OutputLostReason(const std::string& path, const FileIdentity& written, int64_t bytes = -1);

}  // namespace share
