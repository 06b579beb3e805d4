// Where a fixed file of the shared temporary folder ("/tmp/...") really goes.
//
// The logs and the probe's default thumbnail have fixed names in /tmp. When
// the environment names another folder in "CUTDESK_TMP_DIR" (each test of a
// parallel run has its own), a "/tmp/" path is taken to that folder instead,
// which is made (mode 0700) if it is missing.
#pragma once

#include <string>

std::string FixedTempPath(const char* path);
