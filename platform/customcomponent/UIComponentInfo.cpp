/*
 * Stores both arguments; the guarded pointer does not own the control.
 */
#include "UIComponentInfo.h"

UIComponentInfo::UIComponentInfo(const QString &name, QObject *component) : name_(name), component_(component)
{
}
