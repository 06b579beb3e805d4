/*
 * Moves pixels by looking up, for each destination pixel, a source position in a pair of float
 * maps. SetArgs stores the kind with its clamped arguments and rebuilds maps that already exist,
 * while Proc builds them on the first frame and whenever the frame size changes. MakeMaps hands
 * over to the builder for the kind, which takes size and arguments from the members. Proc then
 * remaps into a separate buffer, since a source pixel may lie anywhere in the frame, and copies
 * the result back.
 */
#include "CRemap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Argument 1 and 2 ranges per map kind; explode and eye leave argument 2 as
// it was.
constexpr ArgSpec kExplodeRadius{"explode radius", 1, 1, 30};
constexpr ArgSpec kFacetStyle{"faceted rotation style", 1, 1, 3};
constexpr ArgSpec kFacetTile{"faceted tile size", 2, 2, 16};
constexpr ArgSpec kEyeStrength{"eye strength", 0, 0, 100};
constexpr ArgSpec kWhirlTwist{"whirl twist", 0, 0, 100};
constexpr ArgSpec kWhirlTightening{"whirl tightening", 0, 0, 10};
}  // namespace

CRemap::CRemap() : m_kind(kFaceted), m_arg1(kFacetStyle.initial), m_arg2(kFacetTile.initial) {}

int CRemap::SetArgs(const EffectArgs& args) {
  m_kind = args.arg[0];  // stored as given; an unknown kind leaves frames unchanged
  switch (m_kind) {
    case kExplode:
      m_arg1 = kExplodeRadius.Clamp(args.arg[1]);
      break;
    case kFaceted:
      m_arg1 = kFacetStyle.Clamp(args.arg[1]);
      m_arg2 = kFacetTile.Clamp(args.arg[2]);
      break;
    case kEye:
      m_arg1 = kEyeStrength.Clamp(args.arg[1]);
      break;
    case kWhirl:
      m_arg1 = kWhirlTwist.Clamp(args.arg[1]);
      m_arg2 = kWhirlTightening.Clamp(args.arg[2]);
      break;
    default:
      break;
  }
  OnParameterChanged();
  return 0;
}

int CRemap::GetArgs(EffectArgs& args) {
  args.arg[0] = m_kind;
  args.arg[1] = m_arg1;
  args.arg[2] = m_arg2;
  return 0;
}

void CRemap::OnParameterChanged() {
  // Before the first frame no size is known, so the work is left to Proc. Explode draws new random
  // sources here even when the arguments are unchanged.
  if (m_haveMaps) MakeMaps(m_mapWidth, m_mapHeight);
}

bool CRemap::MakeMaps(int width, int height) {
  const size_t pixels = static_cast<size_t>(width) * height;
  m_xmap.assign(pixels, 0.0f);
  m_ymap.assign(pixels, 0.0f);
  // The size must be stored before the switch, as the builders take their loop bounds from these
  // members.
  m_mapWidth = width;
  m_mapHeight = height;
  m_haveMaps = true;
  switch (m_kind) {
    case kExplode: ExplodeMaps(); break;
    case kFaceted: FacetedMaps(); break;
    case kEye: EyeMaps(); break;
    case kWhirl: WhirlMaps(); break;
    default: break;
  }
  return true;
}

// Each pixel takes a random source within the radius, drawn once per map.
void CRemap::ExplodeMaps() {
  const int w = m_mapWidth, h = m_mapHeight, r = m_arg1;
  // A range start..end of a one-pixel axis is empty: that axis maps to itself.
  auto scatter = [r](int v, int length) {
    const int lo = std::max(v - r, 0);
    // The upper end is exclusive: v = 5, r = 2 and length 100 give lo = 3 and hi = 7, so the
    // source is one of 3 to 6.
    const int hi = v + r < length ? v + r : length - 1;
    const int n = std::rand();
    return hi > lo ? static_cast<float>(lo + n % (hi - lo)) : static_cast<float>(v);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      m_xmap[i] = scatter(x, w);
      m_ymap[i] = scatter(y, h);
    }
  }
}

// t x t tiles from the top-left corner, each turned about itself; the columns
// and rows that make no whole tile map to themselves.
void CRemap::FacetedMaps() {
  const int w = m_mapWidth, h = m_mapHeight, q = m_arg1, t = m_arg2;
  // Whirl can leave 0 in m_arg2, but choosing this kind clamps it to at least 2 before the
  // division. With w = 10 and t = 4, tilesW is 8 and columns 8 and 9 stay put.
  const int tilesW = w / t * t, tilesH = h / t * t;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<float>& map = pass == 0 ? m_xmap : m_ymap;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int sx = x, sy = y;
        if (x < tilesW && y < tilesH) {
          // With t = 4, pixel (5, 2) has tx = 4, ty = 0, i = 1, j = 2; style 1 reads it from (5,
          // 1) and style 3 from (6, 2).
          const int tx = x - x % t, ty = y - y % t, i = x - tx, j = y - ty;
          switch (q) {
            case 1: sx = tx + t - 1 - j; sy = ty + i; break;           // quarter counter-clockwise
            case 2: sx = tx + t - 1 - i; sy = ty + t - 1 - j; break;   // half round
            default: sx = tx + j; sy = ty + t - 1 - i; break;          // quarter clockwise
          }
        }
        map[static_cast<size_t>(y) * w + x] = static_cast<float>(pass == 0 ? sx : sy);
      }
    }
  }
}

// A spherical lens over the largest centred circle.
void CRemap::EyeMaps() {
  const int w = m_mapWidth, h = m_mapHeight;
  const double cx = w * 0.5, cy = h * 0.5;
  const double R = std::min(cx, cy);
  // Strength 0 counts as 1, because a lens height of zero would make the next line divide by zero.
  const double m = (m_arg1 != 0 ? m_arg1 : 1) * R / 100.0;
  // This is the radius of a sphere whose cap is m high over a base circle of radius R; at strength
  // 100 it equals R and A is a quarter turn.
  const double rho = (m * m + R * R) / m * 0.5;
  const double A = std::asin(std::min(R / rho, 1.0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
      double sx = x, sy = y;
      if (d < R) {
        if (d > 0) {
          // With strength 100, R = 100 and d = 50, s / A is 1/3 and the source lies 33.3 from the
          // centre, which magnifies the middle. Near the rim the ratio approaches 1, so the lens
          // meets the unmoved surroundings without a jump.
          const double s = std::asin(std::min(d / rho, 1.0));
          sx = cx + dx * (s / A) * R / d;
          sy = cy + dy * (s / A) * R / d;
        } else {
          sx = cx;
          sy = cy;
        }
      }
      const size_t i = static_cast<size_t>(y) * w + x;
      m_xmap[i] = static_cast<float>(sx);
      m_ymap[i] = static_cast<float>(sy);
    }
  }
}

// Turns each point by an angle growing with its distance from the centre.
void CRemap::WhirlMaps() {
  const int w = m_mapWidth, h = m_mapHeight;
  const double cx = w * 0.5, cy = h * 0.5;
  const double p = std::clamp(m_arg2, 0, 10);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
      const double theta = m_arg1 / 3600.0 * d;
      // The divisor is never below 1. Twist 36 at d = 100 gives theta = 1 radian; tightening 10
      // then makes q = 11 and the source lies about 9.1 from the centre. With twist 0 tightening
      // has no effect.
      const double q = theta * p + 1;
      const double ex = dx / q, ey = dy / q;
      const size_t i = static_cast<size_t>(y) * w + x;
      m_xmap[i] = static_cast<float>(ex * std::cos(theta) - ey * std::sin(theta) + cx);
      m_ymap[i] = static_cast<float>(ex * std::sin(theta) + ey * std::cos(theta) + cy);
    }
  }
}

int CRemap::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  // An unknown kind has no builder and its maps would stay all zero, so it must leave before the
  // remap.
  if (m_kind < kExplode || m_kind > kWhirl) return 0;
  if (!m_haveMaps || m_mapWidth != width || m_mapHeight != height) MakeMaps(width, height);
  const imgops::Size roi{width, height};
  const int stride = FrameStride(width);
  uint8_t* result = m_result.Ensure(FrameBytes(width, height));
  if (result == nullptr) return -1;
  imgops::Set_8u_C4R(0xFF000000u, result, stride, roi);
  imgops::Remap_8u_AC4R(frame, stride, roi, m_xmap.data(), width * 4, m_ymap.data(), width * 4,
                        result, stride, roi);
  std::memcpy(frame, result, FrameBytes(width, height));
  return 0;
}

Effect_Base* CRemap::CreateInstance() { return new (std::nothrow) CRemap; }
