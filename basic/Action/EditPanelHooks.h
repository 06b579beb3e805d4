#pragma once
// The edit panels' calls out of themselves: the preview controller (push a
// node's edits, seek) and the properties table (refresh one row, every row,
// reload). The main window fills them once its preview controller and
// properties table exist; until then each call does nothing. Tests fill
// them with recorders. Main thread only.
#include "NodeInfo.h"

#include <functional>

class EditPanelHooks {
public:
    // The properties table's rows that the panels refresh.
    enum class Row {
        Source, FileName, StartTime, EndTime, Brightness, Contrast, Saturation, SpecialEffect, CropTop, CropBottom, CropLeft,
        CropRight, Zoom, VerticalFlip, HorizontalFlip, RotateAngle
    };

    // The preview controller's updateMediaData: with the node's records.
    std::function<void(const NodeInfoPtr &)> updateMediaData;
    // The preview controller's setCurrentTime: (seconds).
    std::function<void(double)> setCurrentTime;
    // One row's refresh operation, the full refresh, the table's reload.
    std::function<void(Row)> refreshRow;
    std::function<void()> refreshPropertiesFromComponent;
    std::function<void()> reloadProperties;

    static EditPanelHooks &shared();

    // Each a no-op while its hook is empty.
    void push(const NodeInfoPtr &node) const
    {
        if (node && updateMediaData)
            updateMediaData(node);
    }
    void seek(double seconds) const
    {
        if (setCurrentTime)
            setCurrentTime(seconds);
    }
    void row(Row which) const
    {
        if (refreshRow)
            refreshRow(which);
    }
    void refreshAll() const
    {
        if (refreshPropertiesFromComponent)
            refreshPropertiesFromComponent();
    }
    void reload() const
    {
        if (reloadProperties)
            reloadProperties();
    }
};
