/*
 * Resolves a line number to its track slot and an item identifier to its item, asking each
 * existing track in turn.
 */
#include "VideoManager.h"

std::shared_ptr<CVideolist>* CVideoManager::TrackSlot(int line) {
  switch (line) {
    case 0:
      // The address of the member, so not null even while the track it holds has not been created.
      return &mainTrack;
    case 1:
      return &overlayTrack;
    case 2:
      return &audioTrack;
    default:
      return nullptr;
  }
}

CVideoItem* CVideoManager::SearchItem(int id, CVideolist** track) {
  if (CVideoItem* item = SearchPictureItem(id, track)) return item;
  if (audioTrack) {
    if (CVideoItem* item = audioTrack->SearchItem(id)) {
      if (track) *track = audioTrack.get();
      return item;
    }
  }
  return nullptr;
}

CVideoItem* CVideoManager::SearchPictureItem(int id, CVideolist** track) {
  for (CVideolist* list : {mainTrack.get(), overlayTrack.get()}) {
    if (list == nullptr) continue;
    if (CVideoItem* item = list->SearchItem(id)) {
      // Written only on a hit; after a miss the caller's variable keeps its old value.
      if (track) *track = list;
      // The list's lock is already released here, so the pointer holds only until the item is
      // deleted.
      return item;
    }
  }
  return nullptr;
}
