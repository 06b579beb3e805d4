// Read by LeakSanitizer in the sanitizer build: fontconfig keeps caches from
// font lookups that it never frees. Not ours, so not reported.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
