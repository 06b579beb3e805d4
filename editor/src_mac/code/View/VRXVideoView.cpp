/*
 * Switches the picture off and on: the inherited paintEvent() asks showsImage(), which reads this
 * flag.
 */
#include "VRXVideoView.h"

void VRXVideoView::setIsPlay(bool play)
{
    play_ = play;
    update();
}
