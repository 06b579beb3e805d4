/*
 * Answers probe requests one after another, each with a single reply, until the other side closes.
 * A file that cannot be probed only sets the reply's status; a broken or malformed request ends
 * the loop with 2.
 */
#include "ProbeServer.h"

#include <cstring>

#include "Probe.h"
#include "ProbeExchange.h"
#include "XDebug.h"

namespace ffdec {

int RunProbeServer(int requests, int replies) {
  for (;;) {
    share::ProbeRequest request;
    const share::ReadResult read = share::ReadFull(requests, &request, sizeof request);
    if (read == share::ReadResult::kEnded) return 0;  // the engine is done with us
    if (read != share::ReadResult::kDone) return 2;
    if (request.size != static_cast<int32_t>(sizeof request)) {
      WriteLog1(3, "ffdec: malformed probe request (%d bytes)\n", request.size);
      return 2;
    }
    // The paths arrive as raw bytes and are used as C strings, so termination is forced.
    request.path[sizeof request.path - 1] = '\0';
    request.thumbnail[sizeof request.thumbnail - 1] = '\0';

    share::ProbeReply reply;
    // The whole record is sent, and ProbeFile fills only what the file has; the rest must read as
    // zero.
    std::memset(&reply, 0, sizeof reply);
    reply.size = sizeof reply;
    static_assert(sizeof request.thumbnail == sizeof reply.info.m_Thumbnail);
    std::memcpy(reply.info.m_Thumbnail, request.thumbnail, sizeof request.thumbnail);
    reply.status = ProbeFile(request.path, request.thumbnail, request.thumbnailTime, reply.info) ? 0 : 1;
    if (reply.status != 0) WriteLog1(3, "Faild to load file: %s \n", request.path);
    if (!share::WriteFull(replies, &reply, sizeof reply)) return 0;  // the engine went away
  }
}

}  // namespace ffdec
