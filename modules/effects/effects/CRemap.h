// Geometric maps: explode, faceted tiles, eye (lens) and whirl. The maps are
// computed once per frame size and argument set; each frame is one remap onto
// opaque black.
#pragma once
#include <vector>

#include "Effect_Base.h"

class CRemap final : public Effect_Base {
 public:
  enum Kind { kExplode = 0, kFaceted = 1, kEye = 2, kWhirl = 3 };

  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;
  // Recomputes the maps for the size in force, once they exist.
  virtual void OnParameterChanged();

 private:
  int m_kind;
  int m_arg1;
  int m_arg2;
  std::vector<float> m_xmap, m_ymap;  // source coordinates per pixel
  int m_mapWidth = 1;
  int m_mapHeight = 1;
  bool m_haveMaps = false;
  imgops::AlignedBuffer m_result;
  CRemap();
  bool MakeMaps(int width, int height);
  void ExplodeMaps();
  void FacetedMaps();
  void EyeMaps();
  void WhirlMaps();
};
