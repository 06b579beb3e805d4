#pragma once
// The path of a media fixture, as the editor's code takes paths.
#include "TestSupport.h"

#include <QString>

inline QString fixture(const char *name)
{
    return QString::fromStdString(testsupport::Fixture(name));
}
