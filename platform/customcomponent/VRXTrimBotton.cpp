#include "VRXTrimBotton.h"

VRXTrimBotton::VRXTrimBotton(QWidget *parent) : VRXButtonBase(parent) {}
