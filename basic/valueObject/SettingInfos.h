#pragma once
// The per-file settings records of the Basic editor's job model: trim points,
// colour and effect, crop and zoom, and the texts a tree row shows. The edit
// panels change them in place, the preview and the conversion fill the
// converter's items from them. Main thread.
#include <cstdint>
#include <memory>
#include <string>

// Trim points in whole seconds.
class TrimSettingInfo {
public:
    int32_t startTime() const { return startTime_; }
    void setStartTime(int32_t value) { startTime_ = value; }
    int32_t endTime() const { return endTime_; }
    void setEndTime(int32_t value) { endTime_ = value; }
    int32_t totalTime() const { return totalTime_; }
    void setTotalTime(int32_t value) { totalTime_ = value; }

private:
    int32_t startTime_ = 0;
    int32_t endTime_ = 0;
    int32_t totalTime_ = 0;
};

// Colour (0 neutral), special effect (0 none, 1 grey, 2 emboss, 3 old
// film), rotation in degrees and the two flips.
class EffectSettingInfo {
public:
    std::shared_ptr<EffectSettingInfo> copy() const { return std::make_shared<EffectSettingInfo>(*this); }
    int32_t brightness() const { return brightness_; }
    void setBrightness(int32_t value) { brightness_ = value; }
    int32_t contrast() const { return contrast_; }
    void setContrast(int32_t value) { contrast_ = value; }
    int32_t saturation() const { return saturation_; }
    void setSaturation(int32_t value) { saturation_ = value; }
    int32_t rotateAngle() const { return rotateAngle_; }
    void setRotateAngle(int32_t value) { rotateAngle_ = value; }
    int32_t effectModel() const { return effectModel_; }
    void setEffectModel(int32_t value) { effectModel_ = value; }
    int32_t rotateFlipX() const { return rotateFlipX_; }
    void setRotateFlipX(int32_t value) { rotateFlipX_ = value; }
    int32_t rotateFlipY() const { return rotateFlipY_; }
    void setRotateFlipY(int32_t value) { rotateFlipY_ = value; }

private:
    int32_t brightness_ = 0, contrast_ = 0, saturation_ = 0;
    int32_t rotateAngle_ = 0;
    int32_t effectModel_ = 0;
    int32_t rotateFlipX_ = 0, rotateFlipY_ = 0;
};

// Crop rectangle in source pixels, zoom (0 "Original", 1 "16:9", 2 "4:3",
// 3 "Full") and the source's picture size.
class CropSettingInfo {
public:
    std::shared_ptr<CropSettingInfo> copy() const { return std::make_shared<CropSettingInfo>(*this); }
    int32_t x() const { return x_; }
    void setX(int32_t value) { x_ = value; }
    int32_t y() const { return y_; }
    void setY(int32_t value) { y_ = value; }
    int32_t w() const { return w_; }
    void setW(int32_t value) { w_ = value; }
    int32_t h() const { return h_; }
    void setH(int32_t value) { h_ = value; }
    int32_t zoom() const { return zoom_; }
    void setZoom(int32_t value) { zoom_ = value; }
    int32_t videoWidth() const { return videoWidth_; }
    void setVideoWidth(int32_t value) { videoWidth_ = value; }
    int32_t videoHeight() const { return videoHeight_; }
    void setVideoHeight(int32_t value) { videoHeight_ = value; }

private:
    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int32_t zoom_ = 0;
    int32_t videoWidth_ = 0, videoHeight_ = 0;
};

// The texts of a tree row (UTF-8).
class DisplayInfo {
public:
    const std::string &source() const { return source_; }
    // An empty text leaves the name as it was.
    void setSource(const std::string &text)
    {
        if (!text.empty())
            source_ = text;
    }
    const std::string &orgLen() const { return orgLen_; }
    void setOrgLen(const std::string &text) { orgLen_ = text; }

private:
    std::string source_;
    std::string orgLen_;
};
