// The effects in their fixed row order. Rows are not sorted by id; lookups
// walk the table from the top.
#include "EffectList.h"

#include "effects/BrightnessAndContrastAndSaturation.h"
#include "effects/Box.h"
#include "effects/Brightness.h"
#include "effects/CColorMask.h"
#include "effects/CFilmColor.h"
#include "effects/CLowpass.h"
#include "effects/CMaxFilter.h"
#include "effects/CMedian.h"
#include "effects/CRand.h"
#include "effects/CRemap.h"
#include "effects/CShear.h"
#include "effects/CWiener.h"
#include "effects/Canny.h"
#include "effects/ColorAverage.h"
#include "effects/ColorEmphase.h"
#include "effects/Contrast.h"
#include "effects/Dilate.h"
#include "effects/EdgeDetect.h"
#include "effects/Emboss.h"
#include "effects/Erode.h"
#include "effects/FilmMono.h"
#include "effects/Gamma.h"
#include "effects/Gray.h"
#include "effects/Guess.h"
#include "effects/Linear.h"
#include "effects/MinFilter.h"
#include "effects/Mirror.h"
#include "effects/OldFilm.h"
#include "effects/Rotate.h"
#include "effects/Saturation.h"

namespace {

// The braces give only the leading values and C++ zeroes the rest, so {{1}} reaches SetArgs as 1,
// 0, 0, 0, 0, 0. The table stores pointers to these constants, so they must live as long as it
// does, which namespace scope ensures.
constexpr EffectArgs kMirrorHorizontal{{1}};
constexpr EffectArgs kMirrorBoth{{2}};
constexpr EffectArgs kRotate90{{90}};
constexpr EffectArgs kRotate180{{180}};
constexpr EffectArgs kRotate270{{270}};
// This row and the next three share the CRemap factory; the first value, 0 to 3, differs in each,
// so it must stay distinct.
constexpr EffectArgs kExplode{{0, 6}};
constexpr EffectArgs kFaceted{{1, 3, 16}};
constexpr EffectArgs kEye{{2, 70}};
constexpr EffectArgs kWhirl{{3, 50}};
constexpr EffectArgs kShear{{-10, -10}};
constexpr EffectArgs kRand{{0, 0, 8}};
// Replaces the constructor's mask size of 2, so an instance made through CreateEffect starts at 3.
constexpr EffectArgs kMaxFilter{{3}};
// The constructor alone would give a mask size of 3; with this row's default a created instance
// starts at 7.
constexpr EffectArgs kMedian{{7}};
constexpr EffectArgs kWiener{{3, 5, 5, 5}};
// CColorMask picks its mask by effect id, so these seven values repeat the ids of their rows. A
// value outside 1060 to 1066 would leave the all-ones mask in place and the effect would change no
// pixel.
constexpr EffectArgs kRed{{1060}};
constexpr EffectArgs kGreen{{1061}};
constexpr EffectArgs kBlue{{1062}};
constexpr EffectArgs kYellow{{1063}};
constexpr EffectArgs kPink{{1064}};
constexpr EffectArgs kPurple{{1065}};
constexpr EffectArgs kOldPicture{{1066}};

}  // namespace

// Callers can see row positions, because FxBank_EffectID maps an index to an id: index 16 gives
// 1015 and index 17 gives 1014. A new row also needs kEffectCount raised: one row too many does
// not compile, one too few leaves a zeroed row with a null factory. Ids must stay unique, since a
// second row with the same id could never be found. A null last column keeps the values set by the
// constructor.
const EffectListRow EffectList[kEffectCount] = {
    {"Box", 1001, 6, &Box::CreateInstance, nullptr},
    {"Canny", 1002, 6, &Canny::CreateInstance, nullptr},
    {"Min Filter", 1003, 6, &MinFilter::CreateInstance, nullptr},
    {"Dilate", 1006, 6, &Dilate::CreateInstance, nullptr},
    {"Erode", 1007, 6, &Erode::CreateInstance, nullptr},
    {"Edge Detect", 1008, 6, &EdgeDetect::CreateInstance, nullptr},
    {"Film Mono", 1010, 6, &FilmMono::CreateInstance, nullptr},
    {"Guess", 1011, 6, &Guess::CreateInstance, nullptr},
    {"Linear", 1012, 6, &Linear::CreateInstance, nullptr},
    {"Emboss", 1034, 6, &Emboss::CreateInstance, nullptr},
    {"Old Film", 1035, 6, &OldFilm::CreateInstance, nullptr},
    {"Gray", 1036, 6, &Gray::CreateInstance, nullptr},
    {"Color Average", 1005, 0, &ColorAverage::CreateInstance, nullptr},
    {"Color Emphase", 1004, 0, &ColorEmphase::CreateInstance, nullptr},
    {"Brightness", 1013, 0, &Brightness::CreateInstance, nullptr},
    {"Gamma", 1009, 0, &Gamma::CreateInstance, nullptr},
    {"Mirror Vertical", 1015, 0, &Mirror::CreateInstance, nullptr},
    {"Mirror Horizontal", 1014, 0, &Mirror::CreateInstance, &kMirrorHorizontal},
    {"Mirror Both", 1016, 0, &Mirror::CreateInstance, &kMirrorBoth},
    {"Rotate 60", 1017, 0, &Rotate::CreateInstance, nullptr},
    {"Rotate 90", 1018, 0, &Rotate::CreateInstance, &kRotate90},
    {"Rotate 180", 1019, 0, &Rotate::CreateInstance, &kRotate180},
    {"Rotate 270", 1020, 0, &Rotate::CreateInstance, &kRotate270},
    {"Contrast", 1031, 0, &Contrast::CreateInstance, nullptr},
    {"Saturation", 1033, 0, &Saturation::CreateInstance, nullptr},
    {"BrightnessAndContrastAndSaturation", 1040, 0,
     &BrightnessAndContrastAndSaturation::CreateInstance, nullptr},
    {"Explode", 1050, 6, &CRemap::CreateInstance, &kExplode},
    {"Faceted", 1051, 6, &CRemap::CreateInstance, &kFaceted},
    {"Eye", 1052, 6, &CRemap::CreateInstance, &kEye},
    {"Whirl", 1053, 6, &CRemap::CreateInstance, &kWhirl},
    {"Shear", 1054, 6, &CShear::CreateInstance, &kShear},
    {"Rand", 1055, 6, &CRand::CreateInstance, &kRand},
    {"Max Filter", 1056, 6, &CMaxFilter::CreateInstance, &kMaxFilter},
    {"Median", 1057, 6, &CMedian::CreateInstance, &kMedian},
    {"Wiener", 1058, 6, &CWiener::CreateInstance, &kWiener},
    {"Film Color", 1059, 6, &CFilmColor::CreateInstance, nullptr},
    {"Red", 1060, 6, &CColorMask::CreateInstance, &kRed},
    {"Green", 1061, 6, &CColorMask::CreateInstance, &kGreen},
    {"Blue", 1062, 6, &CColorMask::CreateInstance, &kBlue},
    {"Yellow", 1063, 6, &CColorMask::CreateInstance, &kYellow},
    {"Pink", 1064, 6, &CColorMask::CreateInstance, &kPink},
    {"Purple", 1065, 6, &CColorMask::CreateInstance, &kPurple},
    {"Old Picture", 1066, 6, &CColorMask::CreateInstance, &kOldPicture},
    {"De-noise", 1067, 0, &CLowpass::CreateInstance, nullptr},
};

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// freed.
const EffectListRow* FindEffect(int id) {
  for (const EffectListRow& row : EffectList)
    if (row.id == id) return &row;
  return nullptr;
}

// The caller owns the result and ends it with FxBank_Destory.
Effect_Base* CreateEffect(int id) {
  const EffectListRow* row = FindEffect(id);
  if (row == nullptr) return nullptr;
  Effect_Base* effect = row->factory();
  // The factory may return null when memory runs out, so that is tested before the virtual call.
  // The result of SetArgs is dropped, so a row's defaults must be values its class accepts.
  if (effect != nullptr && row->defaults != nullptr) effect->SetArgs(*row->defaults);
  return effect;
}
