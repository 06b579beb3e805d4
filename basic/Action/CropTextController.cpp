/*
 * Matches the changed field's component name against a table of the four margins and calls the
 * CropAction method of the one that fits. The margin is clamped and stored first, then its
 * properties row is refreshed, and the table reload comes last so that it follows both.
 */
#include "CropTextController.h"

#include "CropAction.h"
#include "EditPanelHooks.h"
#include "VRXComponent.h"

#include <QLineEdit>

void CropTextController::controlTextDidChange(const notifications::Notification &notification)
{
    using Row = EditPanelHooks::Row;
    auto *field = qobject_cast<QLineEdit *>(notification.objectPointer());
    const VRXComponent *component = field ? vrxComponent(field) : nullptr;
    // A sender that is no line edit, or has no component, leaves the name empty, which matches no
    // margin.
    const QString name = component ? component->getName() : QString();
    struct Margin {
        const char *name;
        void (CropAction::*didChange)(QLineEdit *);
        Row row;
    };
    static const Margin margins[] = {
        {"winKstMain.txfldCropTop", &CropAction::txtTopDidChange, Row::CropTop},
        {"winKstMain.txfldCropBottom", &CropAction::txtBottomDidChange, Row::CropBottom},
        {"winKstMain.txfldCropLeft", &CropAction::txtLeftDidChange, Row::CropLeft},
        {"winKstMain.txfldCropRight", &CropAction::txtRightDidChange, Row::CropRight},
    };
    for (const Margin &margin : margins) {
        if (name != QLatin1String(margin.name))
            continue;
        CropAction action;
        (action.*margin.didChange)(field);
        EditPanelHooks::shared().row(margin.row);
        break;
    }
    EditPanelHooks::shared().reload();
}
