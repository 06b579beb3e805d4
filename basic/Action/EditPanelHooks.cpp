/*
 * Holds the one shared hooks object, built on first use.
 */
#include "EditPanelHooks.h"

EditPanelHooks &EditPanelHooks::shared()
{
    static EditPanelHooks hooks;
    return hooks;
}
