// The probe server's exchange: "ffdec --probe-server LOG-DESCRIPTOR" reads
// probe requests from its standard input and answers each, in order, on its
// standard output, until the engine closes its end. Both are one end of a
// socket pair. The records are fixed and pinned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cutengine/DecoderInfo.h"

namespace share {

// "ffdec"'s first argument for a probe server.
constexpr const char* kProbeServerArgument = "--probe-server";
// The name a probe server runs under (it is no decoder).
constexpr const char* kProbeServerName = "ffdec_probe";

#pragma pack(push, 4)

// One request, 2064 bytes.
struct ProbeRequest {
  int32_t size;  // sizeof(ProbeRequest)
  int32_t reserved0;
  int64_t thumbnailTime;   // µs
  char path[1024];         // NUL-terminated
  char thumbnail[1024];    // NUL-terminated; "" writes none
};

// One answer, 1644 bytes.
struct ProbeReply {
  int32_t size;    // sizeof(ProbeReply)
  int32_t status;  // 0 described, 1 not readable as media
  DECODER_INFO info;
};

#pragma pack(pop)

static_assert(sizeof(ProbeRequest) == 2064);
static_assert(offsetof(ProbeRequest, size) == 0);
static_assert(offsetof(ProbeRequest, reserved0) == 4);
static_assert(offsetof(ProbeRequest, thumbnailTime) == 8);
static_assert(offsetof(ProbeRequest, path) == 16);
static_assert(offsetof(ProbeRequest, thumbnail) == 1040);

static_assert(sizeof(ProbeReply) == 1644);
static_assert(offsetof(ProbeReply, size) == 0);
static_assert(offsetof(ProbeReply, status) == 4);
static_assert(offsetof(ProbeReply, info) == 8);

// Writes all `bytes` to the socket or pipe `fd` (a closed peer is an error,
// never a SIGPIPE). False on failure.
bool WriteFull(int fd, const void* data, size_t bytes);

enum class ReadResult { kDone, kEnded, kTimedOut, kFailed };

// Reads exactly `bytes` from `fd`, waiting at most `timeoutMs` in all (-1:
// no limit). kEnded when the peer closed first (nothing or part read).
ReadResult ReadFull(int fd, void* data, size_t bytes, int timeoutMs = -1);

}  // namespace share
