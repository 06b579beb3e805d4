// Looks at a written file with Debian's ffprobe and ffmpeg tools.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Runs a program found on PATH and returns what it wrote to standard output
// (empty when it failed to start or exited non-zero).
std::string RunAndCapture(const std::vector<std::string>& args, bool* ok = nullptr);

// One stream as ffprobe reports it (key=value entries of its stream section,
// e.g. "codec_type", "codec_name", "width", "nb_read_frames", "channels",
// "duration").
using ProbedStream = std::map<std::string, std::string>;

// The streams of `path`, with frames counted; empty when ffprobe rejects it.
std::vector<ProbedStream> ProbeStreams(const std::string& path);

// The streams of one type ("video" or "audio").
std::vector<ProbedStream> StreamsOfType(const std::vector<ProbedStream>& streams, const std::string& type);

// Every picture of the file, decoded to BGRA at its own size.
std::vector<uint8_t> DecodeBgra(const std::string& path);
