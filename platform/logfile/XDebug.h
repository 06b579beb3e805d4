// The log file of one library.
//
// Each library that logs links this code and defines its own log path with
// CUTDESK_DEFINE_LOG_PATH("..."); symbols stay hidden inside the library, so a
// process that loads the engine and the effects library keeps two logs.
// The file is deleted and created anew by the first entry of a process.
// Entries may come from any thread; each entry is one write() call.
#pragma once

#include <cstdarg>

// Creates the log once per process (first call only). Safe to call often.
void CreateLogFile();

// Writes one entry: the five-character marker of the level (0 to 3), then the
// message formatted by printf rules. No line break is added. A null format
// writes nothing, though the file is still created.
void WriteLog1(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLogV(int level, const char* format, va_list args);

// The open log's descriptor (0 when none, negative when creation failed), for
// handing to helper executables.
int GetLogFileHandle();

// For helper executables: log into a descriptor inherited from the engine
// instead of creating a file. A descriptor of 0 or less means no log.
void AttachLogFile(int fd);

// Each library names its log path once, in one of its own source files.
extern const char* const kLogFilePath;
#define CUTDESK_DEFINE_LOG_PATH(path) const char* const kLogFilePath = path
