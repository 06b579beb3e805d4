// Fills a fixed-size text field of a record: zeros, then at most N - 1 bytes.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}
