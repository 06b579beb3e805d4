#pragma once
// The skinned-controls framework: the component protocol (name, kind,
// whether a control takes an image), the two name registries with their
// tables and entries, the skinned controls and Qt's plain widgets under
// their component names. Everything here is used on the main thread.
//
// Form skinning finds a control's kind with vrxComponent(widget)->componentKind()
// and whether it takes an image with takesImage(), then sends the setters of
// that kind (see each control's header).
#include "ComboboxItemInfo.h"
#include "InfoTable.h"
#include "UIComponentInfo.h"
#include "UIRegistries.h"
#include "VRXAccessible.h"
#include "VRXComponent.h"
#include "VRXInputGate.h"
#include "VRXText.h"

#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXCombobox.h"
#include "VRXCustomProgress.h"
#include "VRXCustomSlider.h"
#include "VRXDescriptionButton.h"
#include "VRXImageStepper.h"
#include "VRXImageView.h"
#include "VRXPlainWidgets.h"
#include "VRXRadioGroup.h"
#include "VRXSampleOutlineView.h"
#include "VRXScrollView.h"
#include "VRXScroller.h"
#include "VRXTabButton.h"
#include "VRXTableHeaderCell.h"
#include "VRXTableView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXTextFielcCell.h"
#include "VRXTrimBotton.h"
#include "VRXVirtualComboBox.h"
