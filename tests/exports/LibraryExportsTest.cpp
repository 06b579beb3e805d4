// What each shared library exports: exactly its documented functions and
// variables. Everything else (its image operations, log, tables, the run-time
// support the compiler emits) stays inside it, so that a process loading
// several of them binds each library's calls to that library's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// Checks the shared libraries in two parameterized suites, both working through child processes
// started by testsupport::Run. The Exports suite turns the output of nm into a set of names and
// compares it in both directions with the set written down for that library, so that an extra
// symbol and a lost one each fail. The BindNow suite passes groups of libraries to the
// load_libraries program and expects a zero exit status and an empty standard error. Library paths
// and the loader program are relative, so the tests have to run in the folder that holds them.
struct LibraryExports {
  const char* file;
  std::set<std::string> symbols;
};

// Names are compared character for character, so spellings such as "Destory" or "Tranition" must
// stay as the libraries export them. A symbol added to or dropped from a library needs the same
// change here, or its case fails.
const LibraryExports kLibraries[] = {
    {"libFxBank.so",
     {"FxBank_AllEffectCount", "FxBank_EffectID", "FxBank_EffectType", "FxBank_EffectName", "FxBank_NewInstance",
      "FxBank_Destory", "FxBank_SetEffectArgs", "FxBank_GetEffectArgs", "FxBank_Proc", "icount"}},
    {"libBlendBank.so",
     {"GetTransitionCount", "GetTransitionID", "GetTransitionType", "GetTransitionName", "GetTransitionByID",
      "TransitionProc", "TransitionDestory", "imgops_AlignedAlloc", "imgops_AlignedFree", "imgops_Mirror_8u_AC4R",
      "imgops_ResizeLinearBufferSize", "imgops_ResizeSqrPixelLinear_8u_C4R"}},
    {"libCaptionBank_mac.so",
     {"EffectCount", "getSubtitleEffectCount", "getSubtitleEffectIDByIndex", "getSubtitleEffectTypeById",
      "getSubtitleEffectById", "SetSubtitleEffectArgs", "SetSubtitleEffectDesignSize", "SubtitleEffectProcess",
      "SubtitleEffectDestroy", "getSubtitleEffectParam", "setSubtitleEffectText", "setSubtitleEffectFontName", "setSubtitleEffectFontSize",
      "setSubtitleEffectFontStyle", "setSubtitleEffectFontColor", "setSubtitleEffectBorderColor",
      "setSubtitleEffectShadowColor", "setSubtitleEffectTextPosition", "setSubtitleEffectTextAlignment",
      "setSubtitleEffectHorizontalAlignment", "setSubtitleEffectVerticalAlignment", "setSubtitleEffectNoWrap",
      "setSubtitleEffectTextPositionById"}},
    {"libCutEngine_mac.so",
     {// timeline editing, items, effects, transitions, captions
      "g_ItemID", "i_name_count", "CutEngine_AddVideo", "CutEngine_DelVideo", "CutEngine_splitVideo",
      "CutEngine_SwapVideoItem", "CutEngine_SetVideoTime", "CutEngine_GetVideoTime", "CutEngine_GetItemCodeInfo",
      "CutEngine_GetItemPicture", "CutEngine_BeginItemPicture", "CutEngine_DecodeItemPicture",
      "CutEngine_EndItemPicture",
      "CutEngine_SetTimelineItemAudioStream", "CutEngine_SetVideoRotate", "CutEngine_GetVideoRotate",
      "CutEngine_SetCropRect", "CutEngine_GetCropRect", "CutEngine_SetShowRect", "CutEngine_GetShowRect",
      "CutEngine_SetDisable", "CutEngine_GetDisable", "CutEngine_SetAjust", "CutEngine_GetAjust",
      "CutEngine_SetAudio", "CutEngine_GetAudio", "CutEngine_SetTimelineMute", "CutEngine_GetTimelineMute",
      "CutEngine_GetTimelineItemCount", "CutEngine_GetTimelineItemIDByIndex", "CutEngine_AddEffect",
      "CutEngine_DelEffect", "CutEngine_SwapEffect", "CutEngine_SetEffectArgs", "CutEngine_GetEffectArgs",
      "CutEngine_GetEffectCount", "CutEngine_GetEffectInsanceID", "CutEngine_GetEffectParentID",
      "CutEngine_AddTranition", "CutEngine_DelTranition", "CutEngine_SetTranition", "CutEngine_AddSubTitleItem",
      "CutEngine_DelSubTitleItem", "CutEngine_setSubTitleTime", "CutEngine_setSubtitleEffectText",
      "CutEngine_setSubtitleEffectTextAlignment", "CutEngine_setSubtitleEffectFontName",
      "CutEngine_setSubtitleEffectFontSize", "CutEngine_setSubtitleEffectFontStyle",
      "CutEngine_setSubtitleEffectFontColor", "CutEngine_setSubtitleEffectBorderColor",
      "CutEngine_setSubtitleEffectShadowColor", "CutEngine_setSubtitleEffectTextPosition",
      "CutEngine_setSubtitleEffectLineAlignment", "CutEngine_setSubtitleEffectVerticalAlignment",
      "CutEngine_setSubtitleEffectNoWrap", "CutEngine_setSubtitleEffectTextPositionById",
      "CutEngine_getSubtitleEffectParam", "CutEngineDestory",
      // media probe
      "CutEngine_GetMediaInfo", "CutEngine_BeginMediaInfoBatch", "CutEngine_EndMediaInfoBatch",
      // export
      "CutEngineConvert", "CutEngineConvertGetDuration", "CutEngineConvertGetCurrent",
      "CutEngineConvertSetConvertRenderShow", "CutEngineConvertGetEndReason",
      // preview player and messages
      "CutEngine_Play", "CutEngineRender", "CutEngineRender2", "CutEngineRender3", "CutEngineRender_Item",
      "CutEngineRender_Item2", "CutEngineRender_Item3", "CutEngineRenderPause", "CutEngineRenderResume",
      "CutEngineRenderSeek", "CutEngineRenderGetDuration", "CutEngineRenderGetCurrent", "CutEngineRenderSetVolume",
      "CutEngineRenderGetVolume", "CutEngineGetCurrentBitmap", "CutEngineSetMsgCallback", "CutEngineSetMsgHwnd",
      "CutEngineAbort"}},
};

// Names of the dynamic symbols that `file` defines, without version suffixes.
std::set<std::string> DefinedDynamicSymbols(const std::string& file) {
  // The -D option reads the dynamic symbol table, which is what other libraries can bind to, and
  // --defined-only leaves out the symbols that the library merely imports.
  testsupport::CommandResult nm = testsupport::Run({"nm", "-D", "--defined-only", file});
  // An ASSERT cannot be used in a function that returns a value, so a failed nm is recorded and
  // the function goes on. With no output the set is empty, and the caller then reports the listed
  // symbols as missing too.
  EXPECT_EQ(nm.status, 0) << "nm " << file;
  std::set<std::string> names;
  std::istringstream lines(nm.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string value, type, name;
    // A defined symbol's line has three fields, as in "0000000000001139 T FxBank_Proc". A line
    // with fewer, such as an empty one, is skipped.
    if (!(fields >> value >> type >> name)) continue;
    // A versioned name such as "foo@@V1" is cut to "foo". Without an '@', find returns npos and
    // substr keeps the whole name.
    names.insert(name.substr(0, name.find('@')));
  }
  return names;
}

// Puts each name on an indented line of its own below the failure message; an empty list gives an
// empty text.
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += "\n  " + n;
  return text;
}

class Exports : public testing::TestWithParam<LibraryExports> {};

TEST_P(Exports, AreExactlyTheDocumentedSymbols) {
  const LibraryExports& library = GetParam();
  const std::set<std::string> found = DefinedDynamicSymbols(std::string("./") + library.file);
  std::vector<std::string> extra, missing;
  // set_difference needs both ranges sorted in the same order, which two std::set<std::string>
  // with the default comparison provide. A change to an unsorted container would break both calls.
  std::set_difference(found.begin(), found.end(), library.symbols.begin(), library.symbols.end(),
                      std::back_inserter(extra));
  std::set_difference(library.symbols.begin(), library.symbols.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  // Both checks are EXPECTs, so a renamed symbol shows up in one run as an extra name and a
  // missing one.
  EXPECT_TRUE(extra.empty()) << library.file << " also exports:" << Listed(extra);
  EXPECT_TRUE(missing.empty()) << library.file << " does not export:" << Listed(missing);
}

// Makes the readable last part of the test's name. GoogleTest needs these names to be unique
// within the suite and made of letters, digits and underscores, so the dot of the file name cannot
// stay.
std::string LibraryName(const testing::TestParamInfo<LibraryExports>& info) {
  std::string name = info.param.file;
  // The 3 is the length of "lib", which every listed file name starts with. For
  // "libCaptionBank_mac.so" the dot is at 18, so 15 characters from position 3 give
  // "CaptionBank_mac", and the next line makes it "CaptionBankmac".
  name = name.substr(3, name.find('.') - 3);  // libFxBank.so -> FxBank
  name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
  return name;
}

INSTANTIATE_TEST_SUITE_P(Libraries, Exports, testing::ValuesIn(kLibraries), LibraryName);

// Libraries loaded together, in the order given, each bound at once
// (LD_BIND_NOW): the dynamic linker has nothing to say about any of them, as
// it would when one library's call were bound to another's copy of a function.
struct Loading {
  // Becomes the last part of the test's name, so it must be unique among the loadings and hold no
  // spaces or punctuation.
  const char* name;
  // The paths keep their "./" because dlopen takes a name with a slash as a path, while a bare
  // name is looked for in the library search path.
  std::vector<std::string> libraries;
};

// The first two entries hold the same pair in both orders: load_libraries makes symbols global, so
// a name defined by both would be taken from whichever came first.
const Loading kLoadings[] = {
    {"EffectsThenTransitions", {"./libFxBank.so", "./libBlendBank.so"}},
    {"TransitionsThenEffects", {"./libBlendBank.so", "./libFxBank.so"}},
    {"Engine", {"./libCutEngine_mac.so"}},
    {"AllFour", {"./libFxBank.so", "./libBlendBank.so", "./libCaptionBank_mac.so", "./libCutEngine_mac.so"}},
};

class BindNow : public testing::TestWithParam<Loading> {};

TEST_P(BindNow, LoaderPrintsNothing) {
  // A separate process is needed because the dynamic linker reads LD_BIND_NOW when a process
  // starts; setting it inside the running test would change nothing.
  std::vector<std::string> argv{"./load_libraries"};
  argv.insert(argv.end(), GetParam().libraries.begin(), GetParam().libraries.end());
  testsupport::RunOptions options;
  options.environment = {"LD_BIND_NOW=1"};
  // Needed for the comparison of run.errors below, which looks at what the loader wrote to the
  // standard error.
  options.captureErrors = true;
  testsupport::CommandResult run = testsupport::Run(argv, options);
  // Status and text are both checked, since the loader can print a warning and still carry on to a
  // successful exit.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Libraries, BindNow, testing::ValuesIn(kLoadings),
                         [](const testing::TestParamInfo<Loading>& info) { return std::string(info.param.name); });

}  // namespace
