// The Basic editor's main window as its skin, the other windows and
// assistive technology know it, written out here as the editor's design gives
// it (not taken from the code): the 79 component names in the order start-up
// gives them, and the 40 registered in the form "winKstMain", in order.
#pragma once

namespace basicwindownames {

// Gives the tests the expected component names as plain text, so a renamed control in the editor
// shows up as a failure. Start-up tests look up each name in the window, and the skin test cuts
// off the part before the dot to find the outlet: "winKstMain.btAddFile" gives "btAddFile", while
// the first entry has no dot and gives an empty outlet. Names are compared exactly, so spellings
// such as "sldConstrast" and "imgvCroper" must stay as they are. Adding or removing an entry also
// means changing the count of 79 in the start-up test.
inline constexpr const char *kComponentNames[] = {
    "winKstMain", "winKstMain.background", "winKstMain.btAddFile", "winKstMain.btDisplayEffect",
    "winKstMain.labOutputPath", "winKstMain.txtfldOutputPath", "winKstMain.cbMergefile",
    "winKstMain.btStartConvert", "winKstMain.btOpenOutputPath", "winKstMain.btOpenSetting",
    "winKstMain.btSetOutputPath", "winKstMain.btProfile", "winKstMain.imgvProfile", "winKstMain.labProfile",
    "winKstMain.sldBrightness", "winKstMain.sldConstrast", "winKstMain.sldSaturation",
    "winKstMain.cbHorizontalFlip", "winKstMain.cbVerticalFlip", "winKstMain.cmbZoom", "winKstMain.btVerticalFlip",
    "winKstMain.btHorizontalFlip", "winKstMain.btRotate", "winKstMain.rbtSpecialEffect", "winKstMain.labEffect",
    "winKstMain.labBrightness", "winKstMain.labConstrast", "winKstMain.labSaturation",
    "winKstMain.labSpecialEffect", "winKstMain.labZoom", "winKstMain.btEffectReset",
    "winKstMain.btSpecialEffectReset", "winKstMain.txfldCropTop", "winKstMain.txfldCropBottom",
    "winKstMain.txfldCropLeft", "winKstMain.txfldCropRight", "winKstMain.stpCropTop", "winKstMain.stpCropBottom",
    "winKstMain.stpCropLeft", "winKstMain.stpCropRight", "winKstMain.labCrop", "winKstMain.btCropReset",
    "winKstMain.btTrimLeft", "winKstMain.btTrimRight", "winKstMain.txfldTrimStart", "winKstMain.txfldTrimEnd",
    "winKstMain.txfldTrimEncoding", "winKstMain.stpTrimStart", "winKstMain.stpTrimEnd", "winKstMain.labStartTime",
    "winKstMain.labEndTime", "winKstMain.labEncodingTime", "winKstMain.labTrim", "winKstMain.btStartTimeOK",
    "winKstMain.btEndTimeOK", "winKstMain.btTrimReset", "winKstMain.btMoveStartButton",
    "winKstMain.btMoveEndButton", "winKstMain.btPlayAtStartTime", "winKstMain.btOpenHelp", "winKstMain.btOpenAbout",
    "winKstMain.btOpenDrawer", "winKstMain.propertiesView", "winKstMain.labProperties", "winKstMain.btMainPlay",
    "winKstMain.btMainPause", "winKstMain.btMainPhoto", "winKstMain.btMainStop", "winKstMain.btOpenPhotoFolder",
    "winKstMain.imgvPlayer", "winKstMain.playProgressSlider", "winKstMain.imgvCroper",
    "winKstMain.imgvPlayerBackground", "winKstMain.nodeTreeView", "winKstMain.btClearAll", "winKstMain.btRemove",
    "winKstMain.tblvProperties", "winKstMain.helpMenu", "winKstMain.otlvMain",
};

// Every entry here also stands in kComponentNames, but the order is a different one:
// "winKstMain.otlvMain" is last there and second here. The start-up test compares this whole list
// with the registrations, so a new entry belongs at the place where start-up registers it, and the
// count of 40 changes with it. A name that stands only in kComponentNames is expected to be absent
// from the form, so registering one more control without listing it here fails twice: in the list
// comparison and in the lookup that must give null.
inline constexpr const char *kRegisteredNames[] = {
    "winKstMain", "winKstMain.otlvMain", "winKstMain.txtfldOutputPath", "winKstMain.cbVerticalFlip",
    "winKstMain.cbHorizontalFlip", "winKstMain.btVerticalFlip", "winKstMain.btHorizontalFlip",
    "winKstMain.btMainPlay", "winKstMain.btMainPause", "winKstMain.btMainPhoto", "winKstMain.btMainStop",
    "winKstMain.sldSaturation", "winKstMain.sldConstrast", "winKstMain.sldBrightness", "winKstMain.cmbZoom",
    "winKstMain.txfldCropTop", "winKstMain.txfldCropBottom", "winKstMain.txfldCropLeft",
    "winKstMain.txfldCropRight", "winKstMain.stpCropTop", "winKstMain.stpCropBottom", "winKstMain.stpCropLeft",
    "winKstMain.stpCropRight", "winKstMain.rbtSpecialEffect", "winKstMain.btTrimLeft", "winKstMain.btTrimRight",
    "winKstMain.playProgressSlider", "winKstMain.tblvProperties", "winKstMain.txfldTrimStart",
    "winKstMain.txfldTrimEnd", "winKstMain.btDisplayEffect", "winKstMain.txfldTrimEncoding",
    "winKstMain.stpTrimStart", "winKstMain.stpTrimEnd", "winKstMain.cbMergefile", "winKstMain.helpMenu",
    "winKstMain.btProfile", "winKstMain.imgvPlayer", "winKstMain.imgvPlayerBackground", "winKstMain.imgvCroper",
};

}  // namespace basicwindownames
