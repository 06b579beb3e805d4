#pragma once
// A category's title button in the browser: the descriptor's button image of
// its state (collapsed, expanded, expanded under the pointer) and the
// category title in the descriptor's title area and style. Made by
// VRXTemplateView. Main thread.
#include "ButtonPoint.h"
#include "VRXTemplateViewExport.h"

#include <QImage>
#include <QString>

#include <memory>

class VRXViewListInfo;

class VRXTEMPLATEVIEW_API ButtonView : public ButtonPoint {
    Q_OBJECT
public:
    explicit ButtonView(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~ButtonView() override;

    const QString &title() const { return title_; }
    void setTitle(const QString &title);
    const QString &imageNormalName() const { return imageNormalName_; }
    void setImageNormalName(const QString &name) { imageNormalName_ = name; }
    const QString &imageHighlightName() const { return imageHighlightName_; }
    void setImageHighlightName(const QString &name) { imageHighlightName_ = name; }
    const QImage &imageNormal() const { return imageNormal_; }
    void setImageNormal(const QImage &image);
    const QImage &imageMove() const { return imageMove_; }
    void setImageMove(const QImage &image);
    const QImage &imageHighlight() const { return imageHighlight_; }
    void setImageHighlight(const QImage &image);
    void setViewListInfo(std::shared_ptr<VRXViewListInfo> info);
    const QRect &viewRect() const { return viewRect_; }
    void setViewRect(const QRect &rect) { viewRect_ = rect; }
    // The pointer is over the button.
    bool isMoveClick() const { return isMoveClick_; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect viewRect_;
    QString title_;
    QString imageNormalName_, imageHighlightName_;
    QImage imageNormal_, imageMove_, imageHighlight_;
    std::shared_ptr<VRXViewListInfo> viewListInfo_;
    bool isMoveClick_ = false;
};
