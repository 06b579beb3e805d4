// Copies a UTF-8 string into a fixed, zero-terminated record field.
#pragma once

#include <cstddef>

// Clears the field of `size` bytes and copies as much of `text` as fits with
// its terminator, cutting before an incomplete UTF-8 character. A null text
// leaves the field empty. Returns the number of bytes copied.
size_t CopyUtf8Field(char* field, size_t size, const char* text);
