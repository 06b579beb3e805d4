// The base of every effect class and what the classes share: argument
// clamping, the input check with its log message, and the bordered copy of a
// frame that the neighbourhood filters read.
//
// An instance is used by one thread at a time; it owns all its work memory,
// keeps it across frames and makes it anew when the frame size (or the mask
// size) changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "FxBank.h"
#include "ImageOps.h"

class Effect_Base {
 public:
  Effect_Base() = default;
  Effect_Base(const Effect_Base&) = delete;
  Effect_Base& operator=(const Effect_Base&) = delete;
  virtual ~Effect_Base() = default;

  // Applies the effect in place; 0 on success, -1 for input the effect cannot
  // process.
  virtual int Proc(unsigned char* frame, int width, int height) = 0;
  // Takes the arguments (clamped) for the next frames.
  virtual int SetArgs(const EffectArgs& args) = 0;
  // Writes the arguments in force; those an effect does not use keep the
  // caller's values.
  virtual int GetArgs(EffectArgs& args) = 0;
};

using EffectFactory = Effect_Base* (*)();

// One argument of an effect: its clamp range and constructor value.
struct ArgSpec {
  const char* name;
  int initial;
  int min;
  int max;
  int Clamp(int v) const { return std::clamp(v, min, max); }
};

// The input check of the checking effects: a null frame or a size below one
// pixel is logged (level 3, under the class name) and refused.
bool CheckFrame(const char* className, const unsigned char* frame, int width, int height);
// The same check without a log entry, for the effects that log nothing.
inline bool UsableFrame(const unsigned char* frame, int width, int height) {
  return frame != nullptr && width >= 1 && height >= 1;
}

inline uint8_t Saturate8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

inline int FrameStride(int width) { return width * 4; }
inline size_t FrameBytes(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// A copy of the frame with replicated borders, kept across frames.
class BorderedCopy {
 public:
  // Copies the frame in with the given border widths, making the memory anew
  // when the bordered size changed. Returns the address of the copy's frame
  // origin (inside the border), or null when memory runs out.
  const uint8_t* Fill(const uint8_t* frame, int width, int height, int top, int left, int bottom,
                      int right);
  // Fill with the same border on every side.
  const uint8_t* Fill(const uint8_t* frame, int width, int height, int border) {
    return Fill(frame, width, height, border, border, border, border);
  }
  int stride() const { return size_.width * 4; }
  imgops::Size size() const { return size_; }

 private:
  imgops::AlignedBuffer memory_;
  imgops::Size size_;
};

// Adds level (-255..255) to the colour bytes, saturating; 0 changes nothing.
void AddLevel(unsigned char* frame, int width, int height, int level);

// Runs one of the image layer's fixed filters over the frame (colour
// channels), reading a bordered copy with `border` replicated pixels on every
// side. -1 when memory runs out.
int RunFixedFilter(imgops::FixedFilter filter, int border, BorderedCopy& copy,
                   imgops::AlignedBuffer& sums, unsigned char* frame, int width, int height);
