#include "Utf8Field.h"

#include <cstring>

size_t CopyUtf8Field(char* field, size_t size, const char* text) {
  if (field == nullptr || size == 0) return 0;
  std::memset(field, 0, size);
  if (text == nullptr) return 0;
  size_t len = strnlen(text, size);
  if (len < size) {
    std::memcpy(field, text, len);
    return len;
  }
  // Too long: keep size - 1 bytes, unless the first byte left out continues a
  // character (10xxxxxx); then cut before that character's lead byte.
  size_t keep = size - 1;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::memcpy(field, text, keep);
  return keep;
}
