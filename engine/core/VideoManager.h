// The project: three tracks, the transitions and the captions. Each list is
// created when first needed and shared with the preview player or export
// built on the project, so it outlives the project record while they run.
// Main thread.
#pragma once

#include <memory>

#include "SubtitleList.h"
#include "Transitionlist.h"
#include "Videolist.h"

class CVideoManager {
 public:
  CVideoManager() : captions(std::make_shared<CSubtitleList>()) {}

  std::shared_ptr<CVideolist> mainTrack;     // line 0
  std::shared_ptr<CVideolist> overlayTrack;  // line 1
  std::shared_ptr<CVideolist> audioTrack;    // line 2
  std::shared_ptr<CTransitionlist> transitions;
  std::shared_ptr<CSubtitleList> captions;

  // The track of a line (0, 1, 2), or null.
  std::shared_ptr<CVideolist>* TrackSlot(int line);
  // The item with that identifier on the main, overlay or audio track, in
  // that order, and its track; null when none has it.
  CVideoItem* SearchItem(int id, CVideolist** track = nullptr);
  // The same among the main and overlay tracks only (items that take effects).
  CVideoItem* SearchPictureItem(int id, CVideolist** track = nullptr);
};
