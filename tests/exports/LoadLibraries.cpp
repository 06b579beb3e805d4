// Loads the shared libraries named on the command line, in that order, as a
// program linking them would have them: every symbol bound at once and
// visible to the libraries loaded after it. Exits 1 with the loader's message
// on the standard error when one cannot be loaded; prints nothing else.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL) == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
  }
  return 0;
}
