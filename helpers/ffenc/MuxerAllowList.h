// The containers "ffenc" may write: muxers that write one ordinary file
// through the output they are given. Muxers that open further files or the
// network (tee, segment, hls, dash, image sequences, ...) are not among them.
#pragma once

// True when `name` is one of the allowed muxer names (exact match).
bool IsAllowedMuxer(const char* name);
