#include "TempPath.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

std::string FixedTempPath(const char* path) {
  if (path == nullptr) return {};
  const char* folder = std::getenv("CUTDESK_TMP_DIR");
  constexpr const char kShared[] = "/tmp/";
  if (folder == nullptr || folder[0] == '\0' || std::strncmp(path, kShared, sizeof kShared - 1) != 0) return path;
  ::mkdir(folder, 0700);  // already there is fine; a failure shows when the file is made
  std::string moved(folder);
  if (moved.back() != '/') moved += '/';
  return moved + (path + sizeof kShared - 1);
}
