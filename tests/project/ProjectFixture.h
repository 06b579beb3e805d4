#pragma once
// A project with something in every list and row, and what tests need to
// compare projects.
#include "CutDeskInfo.h"

#include <QByteArray>

// Two clips (crop, two effects, audio settings) on the main row, the second
// with a 2 s transition; a picture on the overlay row; a sound on the audio
// row; a caption with font and colour; an export target with its profile.
std::shared_ptr<CutDeskInfo> makeProject();

// The archive of an object: equal archives mean equal archived fields.
QByteArray archiveOf(const keyedarchive::Archivable &object);

// A small picture that keeps its exact bytes through PNG.
QImage testImage(int seed);
