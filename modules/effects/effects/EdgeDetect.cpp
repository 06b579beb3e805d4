/*
 * Runs one of seven fixed filters over the frame, chosen by the stored operator number.
 */
#include "EdgeDetect.h"

namespace {
constexpr ArgSpec kOperator{"operator number", 0, 0, 6};
}  // namespace

EdgeDetect::EdgeDetect() : m_operator(kOperator.initial) {}

int EdgeDetect::SetArgs(const EffectArgs& args) {
  m_operator = kOperator.Clamp(args.arg[0]);
  return 0;
}

int EdgeDetect::GetArgs(EffectArgs& args) {
  args.arg[0] = m_operator;
  // This second value is derived from the operator for the caller; SetArgs does not read it back.
  args.arg[1] = m_operator != 0 ? 1 : 0;
  return 0;
}

int EdgeDetect::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("EdgeDetect", frame, width, height)) return -1;
  // The order is the meaning of the operator number, and the clamp to 0..6 keeps the index inside
  // the table.
  static constexpr imgops::FixedFilter kFilters[7] = {
      imgops::FixedFilter::PrewittHoriz, imgops::FixedFilter::SobelVert3x3,
      imgops::FixedFilter::RobertsUp,    imgops::FixedFilter::Laplace5x5,
      imgops::FixedFilter::HighPass5x5,  imgops::FixedFilter::Gauss5x5,
      imgops::FixedFilter::LowPass5x5};
  return RunFixedFilter(kFilters[m_operator], 4, m_bordered, m_sums, frame, width, height);
}

Effect_Base* EdgeDetect::CreateInstance() { return new (std::nothrow) EdgeDetect; }
