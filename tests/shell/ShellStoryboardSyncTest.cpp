// The storyboard's answers: drops of clips and transitions on its cells,
// reorders, removal by dragging a cell out, the drop test, a cell's drag
// payload and the slot pictures. Over the fake engine.
#include "TimelineFixture.h"

#include "TimeAxisPayload.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"

namespace {

class ShellStoryboardSyncTest : public TimelineFixture {
protected:
    void TearDown() override { TimelineFixture::TearDown(); }
};

}  // namespace
