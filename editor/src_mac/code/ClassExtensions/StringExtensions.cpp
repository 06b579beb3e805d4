/*
 * Strips white space at both ends and leaves inner spaces alone.
 */
#include "StringExtensions.h"

QString trim(const QString &text)
{
    return text.trimmed();
}
