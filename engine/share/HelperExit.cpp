/*
 * Chooses the way out at compile time: std::exit under a sanitizer, _exit otherwise.
 */
#include "HelperExit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CUTDESK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CUTDESK_SANITIZED 1
#endif
#endif

void EndHelper(int status) {
#ifdef CUTDESK_SANITIZED
  std::exit(status);
#else
  // _exit does not flush stdio, so buffered output would be lost without this.
  std::fflush(nullptr);
  ::_exit(status);
#endif
}
