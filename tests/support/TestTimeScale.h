// How much longer a test's waits for something to happen may take: the
// sanitizer builds run several times slower and set CUTDESK_TEST_TIME_SCALE.
#pragma once

#include <cstdlib>

namespace testsupport {

inline int TestTimeScale() {
  const char* v = std::getenv("CUTDESK_TEST_TIME_SCALE");
  const int scale = v ? std::atoi(v) : 1;
  return scale > 1 ? scale : 1;
}

// Whether checks that hold only in real time (a bound on how long playing
// takes, a gap in the sound, the picture shown before a short clip ends) are
// made. The thread-sanitizer build sets CUTDESK_TEST_REALTIME=0: there the
// decoders cannot keep up with the clock, and those tests look for races.
inline bool RealTimeChecks() {
  const char* v = std::getenv("CUTDESK_TEST_REALTIME");
  return !(v && v[0] == '0');
}

}  // namespace testsupport
