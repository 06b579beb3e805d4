/*
 * Shifts the colour bytes by a stored level, which SetArgs replaces and Proc hands to AddLevel.
 */
#include "Brightness.h"

namespace {
constexpr ArgSpec kBrightnessLevel{"level", -50, -255, 255};
}  // namespace

Brightness::Brightness() : m_level(kBrightnessLevel.initial) {}

int Brightness::SetArgs(const EffectArgs& args) {
  // The one effect that refuses a value instead of clamping it.
  const int level = args.arg[0];
  // A refused level such as 300 leaves the earlier one in force, which is -50 on a new instance.
  if (level < kBrightnessLevel.min || level > kBrightnessLevel.max) return -1;
  m_level = level;
  return 0;
}

int Brightness::GetArgs(EffectArgs& args) {
  args.arg[0] = m_level;
  return 0;
}

int Brightness::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Brightness", frame, width, height)) return -1;
  AddLevel(frame, width, height, m_level);
  return 0;
}

Effect_Base* Brightness::CreateInstance() { return new (std::nothrow) Brightness; }
