/*
 * Builds a part's file name by cutting the base path at its extension and printing the number
 * between the two pieces.
 */
#include "PartName.h"

#include <cstdio>
#include <cstring>

int Split_OutFileName(const char* basePath, int partIndex, char* dest, size_t destSize) {
  if (dest == nullptr || destSize == 0) return -1;
  dest[0] = '\0';
  if (basePath == nullptr || partIndex < 0) return -1;

  const char* slash = std::strrchr(basePath, '/');
  const char* fileName = slash != nullptr ? slash + 1 : basePath;
  const char* dot = std::strrchr(fileName, '.');
  // Counted from the start of the path, so the folders stay in the stem: 9 for "/a.b/film.mov".
  size_t stemLength = (dot != nullptr && dot != fileName) ? static_cast<size_t>(dot - basePath)
                                                          : std::strlen(basePath);
  const char* extension = basePath + stemLength;  // from the dot on, or empty

  int n = std::snprintf(dest, destSize, "%.*s_%d%s", static_cast<int>(stemLength), basePath, partIndex,
                        extension);
  // snprintf returns the full length it needed, so a result of destSize or more means the name was
  // cut.
  if (n < 0 || static_cast<size_t>(n) >= destSize) {
    dest[0] = '\0';
    return -1;
  }
  return 0;
}
