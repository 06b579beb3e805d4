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

}  // namespace testsupport
