// Allows or forbids the export's planar path for a scope
// (CTimeLineConverter::AllowPlanarFrames), restoring the setting it found.
#pragma once

#include "TimeLineConverter.h"

class PlanarFramesGuard {
 public:
  explicit PlanarFramesGuard(bool allow) : was_(CTimeLineConverter::PlanarFramesAllowed()) {
    CTimeLineConverter::AllowPlanarFrames(allow);
  }
  ~PlanarFramesGuard() { CTimeLineConverter::AllowPlanarFrames(was_); }
  PlanarFramesGuard(const PlanarFramesGuard&) = delete;
  PlanarFramesGuard& operator=(const PlanarFramesGuard&) = delete;

 private:
  bool was_;
};
