// Names of the parts of a split export.
#pragma once

#include <cstddef>

// Writes the name of part `partIndex` of `basePath` into `dest`: the part
// number "_%d" goes in front of the file name's extension ("/a.b/film.mov"
// gives "/a.b/film_0.mov"); a file name without an extension (a dot inside a
// folder name, or a leading dot of a hidden file, is none) gets the number at
// its end. Returns 0, or -1 (with `dest` left empty when it has room for
// that) for a null base path, a negative index or a name that does not fit.
int Split_OutFileName(const char* basePath, int partIndex, char* dest, size_t destSize);
