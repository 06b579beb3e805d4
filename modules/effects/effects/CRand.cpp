/*
 * Adds noise to the frame in place, giving the noise routine a local copy of the process-wide seed
 * and storing the advanced value back, so that the next frame from any instance carries on the
 * sequence.
 */
#include "CRand.h"

#include <atomic>
#include <ctime>

namespace {
constexpr ArgSpec kMean{"noise mean", 0, 0, 255};
constexpr ArgSpec kStdDev{"noise standard deviation", 0, 0, 255};

// The process's noise seed: set from the clock at the first noise frame.
std::atomic<uint32_t> g_seed{0};
std::atomic<bool> g_seeded{false};
}  // namespace

CRand::CRand() : m_flag(0), m_mean(kMean.initial), m_stdDev(kStdDev.initial) {}

int CRand::SetArgs(const EffectArgs& args) {
  // A non-zero flag reads back from GetArgs as 1, whatever was passed in.
  m_flag = args.arg[0] != 0 ? 1 : 0;
  m_mean = kMean.Clamp(args.arg[1]);
  m_stdDev = kStdDev.Clamp(args.arg[2]);
  return 0;
}

int CRand::GetArgs(EffectArgs& args) {
  args.arg[0] = m_flag;
  args.arg[1] = m_mean;
  args.arg[2] = m_stdDev;
  return 0;
}

int CRand::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  bool expected = false;
  // The exchange succeeds for one caller in the process, so new instances do not restart the
  // sequence from the clock.
  if (g_seeded.compare_exchange_strong(expected, true))
    g_seed.store(static_cast<uint32_t>(std::time(nullptr)));
  uint32_t seed = g_seed.load();
  imgops::AddRandGauss_8u_AC4IR(frame, FrameStride(width), imgops::Size{width, height}, m_mean,
                                m_stdDev, &seed);
  g_seed.store(seed);
  return 0;
}

Effect_Base* CRand::CreateInstance() { return new (std::nothrow) CRand; }
