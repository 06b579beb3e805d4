/*
 * Writes integers as text in a chosen base, collecting the digits lowest first and then turning
 * them round in place.
 */
#include "StringUtils.h"

#include <utility>

void strreverse(char *begin, char *end)
{
    if (!begin || !end)
        return;
    while (begin < end)
        std::swap(*begin++, *end--);
}

std::string itoa(long long value, int base)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (base < 2 || base > 36)
        return {};
    // Work in the unsigned range so that the smallest value has a magnitude.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string text;
    // The test comes last so that 0 still yields "0".
    do {
        text.push_back(kDigits[magnitude % static_cast<unsigned>(base)]);
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude != 0);
    // Added last, the sign is reversed to the front: -26 in base 16 collects "a1-" and becomes
    // "-1a".
    if (value < 0)
        text.push_back('-');
    if (text.size() > 1)
        strreverse(&text.front(), &text.back());
    return text;
}
