// The engine's one preview player (main thread).
#pragma once

class CTimeLineRender;

extern CTimeLineRender* g_TimeLineRender;

namespace engine {
// Deletes the current preview player, when any.
void DeletePreviewPlayer();
}  // namespace engine
