#pragma once
// A project with something in every list and row, and what tests need to
// compare projects.
#include "CutDeskInfo.h"

#include <QByteArray>

// Two clips (crop, two effects, audio settings) on the main row, the second
// with a 2 s transition; a picture on the overlay row; a sound on the audio
// row; a caption with font and colour; an export target with its profile.
std::shared_ptr<CutDeskInfo> makeProject();

// A project of many clips, the shape of a long edit: each clip has an entry
// in the video list and a copy on the main row with its own 96 x 54
// thumbnail, a crop and an effect.
std::shared_ptr<CutDeskInfo> makeProjectOfClips(int clips);

// The archive of an object in a canonical text form (the XML form of the
// property list): equal texts mean equal archived fields. The binary form is
// not compared, since its writer may store equal values once or twice.
QByteArray archiveOf(const keyedarchive::Archivable &object);

// A small picture that keeps its exact bytes through PNG.
QImage testImage(int seed);
