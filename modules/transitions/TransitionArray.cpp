/*
 * Ties each public transition id to a factory and the subtype handed to it, so that one class can
 * serve several ids: 90012 creates a CPush with subtype 2, which moves A to the right.
 */
#include "TransitionArray.h"

#include "CFade.h"
#include "CFire.h"
#include "CPush.h"
#include "CRoomIn.h"
#include "Slide.h"

// A row's position is its public index, so inserting or moving rows renumbers the later ones:
// index 13 is 90040 and 15 is 90030. Keep kTransitionRows in step, since a missing row would be
// zero-filled and match id 0 with a null factory.
const TransitionRow TransitionArray[kTransitionRows] = {
    {90000, "Slide top to bottom", 0, &Slide::CreateInstance, 0},
    {90001, "Slide bottom to top", 0, &Slide::CreateInstance, 1},
    {90002, "Slide left to right", 0, &Slide::CreateInstance, 2},
    {90003, "Slide right to left", 0, &Slide::CreateInstance, 3},
    {90004, "Slide left top to right bottom", 0, &Slide::CreateInstance, 4},
    {90005, "Slide right bottom to left top", 0, &Slide::CreateInstance, 5},
    {90006, "Slide right top to left bottom", 0, &Slide::CreateInstance, 6},
    {90007, "Slide left bottom to right top", 0, &Slide::CreateInstance, 7},
    {90010, "Push top to bottom", 0, &CPush::CreateInstance, 0},
    {90011, "Push bottom to top", 0, &CPush::CreateInstance, 1},
    {90012, "Push left to right", 0, &CPush::CreateInstance, 2},
    {90013, "Push right to left", 0, &CPush::CreateInstance, 3},
    {90020, "RoomIn", 0, &CRoomIn::CreateInstance, 0},
    {90040, "fire from bottom to top", 0, &CFire::CreateInstance, 0},
    {90041, "fire from top to bottom", 0, &CFire::CreateInstance, 1},
    {90030, "fade zoom between two media", 1, &CFade::CreateInstance, 0},
    {90031, "fade brightness between two media", 1, &CFade::CreateInstance, 1},
};

const TransitionRow* FindTransition(int id) {
  // Iterates by reference because the address returned must be that of the table row, which lives
  // as long as the library, not of a local copy.
  for (const TransitionRow& row : TransitionArray)
    if (row.id == id) return &row;
  return nullptr;
}
