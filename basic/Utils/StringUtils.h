#pragma once
// Two small text utilities of the Basic editor. Any thread.
#include <string>

// Reverses the characters from `begin` to `end` (inclusive) in place; does
// nothing for null pointers or an empty range.
void strreverse(char *begin, char *end);
// `value` written in `base` (2 to 36, digits "0-9a-z", a minus sign for
// negative values); "" for any other base.
std::string itoa(long long value, int base);
