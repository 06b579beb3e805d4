#pragma once
// Renders the shipped template catalogues at build time: every effect,
// transition and caption template that our modules report, run on a
// generated picture, gives the cell picture of the template lists; every
// transition also gives a 2 s sample clip, written through ffenc's encoder.
// Each catalogue folder gets its "Config.xml" (format: TemplateCatalogue.h
// in the Pro shell). Called by main() of the templaterender tool; needs a
// QGuiApplication for the captions. One thread.
#include <QImage>
#include <QString>

namespace templaterender {

constexpr int kCellWidth = 96, kCellHeight = 72;     // cell pictures
constexpr int kClipWidth = 160, kClipHeight = 120;   // sample clips
constexpr int kClipFrames = 20, kClipFramesPerSecond = 10;

// The picture the templates are run on: a colour ramp with a sun and a hill;
// `second` gives the other picture a transition blends into.
QImage samplePicture(int width, int height, bool second = false);

// Writes Template/EffectTemplate, Template/TransitionTemplate and
// Template/TextTemplate under `folder`. False with a message in `error`.
bool renderEffects(const QString &folder, QString &error);
bool renderTransitions(const QString &folder, QString &error);
bool renderCaptions(const QString &folder, QString &error);

}  // namespace templaterender
