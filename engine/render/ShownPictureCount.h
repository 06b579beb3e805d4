// A count of the distinct pictures a preview view draws, for the preview
// benchmark: with the environment variable "CUTDESK_COUNT_PICTURES" set to
// "1", each view writes one line a second to standard error,
// "preview pictures: <count> in <ms> ms (view <address>)", counting the draws
// that showed a new picture: one whose pixels differ from the frame put before
// it (FrameSlot::ComparePictures), so a frame that repeats the picture on
// screen, however often it is put and redrawn, is not counted (the address
// tells an editor's views apart). Otherwise it does nothing. Main thread only.
#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace render {

class ShownPictureCount {
 public:
  // Called by a draw that shows the picture with this serial
  // (FrameSlot::PictureSerial).
  void Drawn(uint64_t serial) {
    if (!Enabled()) return;
    if (!clock_.isValid()) clock_.start();
    if (serial != lastSerial_) {
      lastSerial_ = serial;
      ++pictures_;
    }
    const qint64 elapsed = clock_.elapsed();
    if (elapsed >= 1000) {
      std::fprintf(stderr, "preview pictures: %d in %lld ms (view %p)\n", pictures_, static_cast<long long>(elapsed),
                   static_cast<const void*>(this));
      pictures_ = 0;
      clock_.restart();
    }
  }

  static bool Enabled() {
    static const bool enabled = [] {
      const char* value = std::getenv("CUTDESK_COUNT_PICTURES");
      return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
  }

 private:

  QElapsedTimer clock_;
  uint64_t lastSerial_ = UINT64_MAX;
  int pictures_ = 0;
};

}  // namespace render
