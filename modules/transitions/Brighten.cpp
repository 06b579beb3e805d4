#include "Brighten.h"

#include <memory>

#include "Brightness.h"

// The effects library's brightness effect, linked in. Its level range
// (-255..255) covers every level the fades ask for.
void BrightenFrame(unsigned char* frame, int width, int height, int level) {
  std::unique_ptr<Effect_Base> brightness(Brightness::CreateInstance());
  if (brightness == nullptr) return;
  EffectArgs args{};
  args.arg[0] = level;
  if (brightness->SetArgs(args) == 0) brightness->Proc(frame, width, height);
}
