/*
 * Compares what a path names now with the device and inode recorded earlier. IdentityOf does the
 * lookup and the other checks build on it. OutputLostReason tests the folder first, then the name,
 * the identity and the size, so the broadest cause is the one reported.
 */
#include "OutputIdentity.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace share {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "/a.mp4" gives "/", where cutting at 0 would give an empty name; "/v/a.mp4" gives "/v".
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IdentityOf(const std::string& path, FileIdentity* identity, int64_t* bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (identity != nullptr) {
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->inode = static_cast<uint64_t>(st.st_ino);
  }
  if (bytes != nullptr) *bytes = static_cast<int64_t>(st.st_size);
  return true;
}

bool StillNames(const std::string& path, const FileIdentity& identity) {
  FileIdentity now;
  // An unknown identity (0, 0) matches nothing.
  return identity.known() && IdentityOf(path, &now) && now == identity;
}

std::string OutputLostReason(const std::string& path, const FileIdentity& written, int64_t bytes) {
  FileIdentity now;
  int64_t size = 0;
  if (!IdentityOf(path, &now, &size)) {
    // Saved before the folder is looked up, since that call may overwrite errno.
    const int error = errno;
    const std::string folder = FolderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return "The folder " + folder + " was removed or renamed: " + path + " is lost";
    if (error == ENOENT) return path + " was removed: the file written is lost";
    return path + " cannot be found: " + std::strerror(error);
  }
  // With an unknown identity this test is skipped and only the size can still differ.
  if (written.known() && !(now == written))
    return path + " was replaced by another file: the file written is lost";
  if (bytes >= 0 && size != bytes)
    return path + " holds " + std::to_string(size) + " bytes of the " + std::to_string(bytes) + " written";
  return "";
}

}  // namespace share
