#pragma once
// Output profiles: the record of one profile (VRXProfileDataInfo), the reader
// of a folder of profile files and the picker button (VRXProfileButton) that
// the editors' export dialogs show. Main thread only.
#include "ProfileFileReader.h"
#include "VRXProfileButton.h"
#include "VRXProfileDataInfo.h"
