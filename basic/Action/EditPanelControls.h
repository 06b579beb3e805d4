#pragma once
// Shared by the edit panels' classes: the main window's controls found by
// outlet name through the component registry, the selected file's node,
// and setting a control's value without it reporting a user's change.
// Main thread only.
#include "NodeInfo.h"
#include "UIAction.h"

#include <QSignalBlocker>
#include <QString>

namespace editpanels {

inline const QString kForm = QStringLiteral("winKstMain");

// The registered control "winKstMain.<outlet>" as T, or null.
template <class T>
T *control(const char *outlet)
{
    return dynamic_cast<T *>(UIAction::getComponentFromForm(kForm, kForm + QLatin1Char('.') + QLatin1String(outlet)));
}

// The node at the file tree's selected row, or null.
NodeInfoPtr selectedNode();

// Calls `set` on the control with its signals blocked (a program's change,
// not the user's); a null control is skipped.
template <class T, class F>
void quietly(T *object, F &&set)
{
    if (!object)
        return;
    const QSignalBlocker quiet(object);
    set(object);
}

}  // namespace editpanels
