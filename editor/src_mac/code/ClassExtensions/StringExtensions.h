#pragma once
#include <QString>

// The text without leading and trailing white space and line breaks.
QString trim(const QString &text);
