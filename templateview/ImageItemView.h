#pragma once
// A grid list's cell as it shows one record: the frame image of its state
// (normal, pointer over it, selected), the record's picture, an optional
// number and title, the translucent selection or hover fill, and up to four
// buttons from the list's descriptor: an action button (posts
// "ImageItemView_buttonClick"), delete ("Delete file"), move up ("Move up")
// and move down ("Move down"). Made and configured by its list (or by the
// list's delegate, initImageItemView), owned by the list. Reports double and
// right clicks to the list's main delegate and asks it for the picture before
// drawing. Main thread.
#include "ImagePoint.h"
#include "VRXTemplateViewExport.h"

#include <QImage>
#include <QPointer>

#include <memory>

class ImageItemButton;
class QLabel;
class VRXViewListInfo;
class VRXViewListMainDelegate;

class VRXTEMPLATEVIEW_API ImageItemView : public ImagePoint {
    Q_OBJECT
public:
    // The name posted by the action button (no object, no user information).
    static constexpr const char *kButtonClickNotification = "ImageItemView_buttonClick";

    explicit ImageItemView(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~ImageItemView() override;

    // The picture, loaded from a file (null when it cannot be), or set.
    void setImageNormalName(const QString &path);
    const QString &imageNormalName() const { return imageNormalName_; }
    void setImageNormal(const QImage &image);
    const QImage &imageNormal() const { return imageNormal_; }
    // The picture a drag of the cell shows.
    QImage getDragImage() const { return imageNormal_; }

    const QImage &frameImage() const { return frameImage_; }
    const QImage &frameMoveImage() const { return frameMoveImage_; }
    const QImage &frameHightImage() const { return frameHightImage_; }
    void setFrameImage(const QImage &image);
    void setFrameMoveImage(const QImage &image);
    void setFrameHightImage(const QImage &image);

    const std::shared_ptr<VRXViewListInfo> &viewListInfo() const { return viewListInfo_; }
    void setViewListInfo(std::shared_ptr<VRXViewListInfo> info) { viewListInfo_ = std::move(info); }
    bool isShowButton() const { return isShowButton_; }
    void setIsShowButton(bool show);
    // The pointer is over the cell.
    bool isMoveClick() const { return isMoveClick_; }
    void setIsMoveClick(bool over);
    const QString &viewNum() const { return viewNum_; }
    void setViewNum(const QString &text);
    // The title. Its field is made on the first draw that has one and keeps
    // its text and place afterwards.
    const QString &title() const { return title_; }
    void setTitle(const QString &title);

    // Not owned.
    void setDelegate(VRXViewListMainDelegate *delegate) { delegate_ = delegate; }
    VRXViewListMainDelegate *delegate() const { return delegate_; }
    void setSuperViewDelegate(VRXViewList *list);
    VRXViewList *superViewDelegate() const;

    // Takes the frame images from the descriptor and builds the buttons it
    // describes (each only for a rectangle of positive width and height).
    // Called once, by the list, after the descriptor is set.
    void initButton();
    // Moves the cell to `frame` in its list: a short slide unless `immediate`.
    void setAmFrame(const QRect &frame, bool immediate = false);
    // Selects the cell in its list unless it is selected already.
    void setSelectView();

    // The buttons' actions (the same whether a mouse, a key or the
    // accessibility "Press" pushed them).
    void buttonClick();
    void deleteButtonClick();
    void preButtonClick();
    void nextButtonClick();

protected:
    void mouseDown(QMouseEvent *event, int clickCount) override;
    void rightMouseDown(QMouseEvent *event) override;
    void selectionChanged() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Which buttons show: the state's rule (selected, pointer over it, the
    // list's show-button flag).
    void updateButtons();
    void makeTitleField();
    void fill(QPainter &painter, double alpha) const;

    QString imageNormalName_;
    QImage imageNormal_;
    QImage frameImage_, frameMoveImage_, frameHightImage_;
    ImageItemButton *button_ = nullptr;
    VRXViewListMainDelegate *delegate_ = nullptr;
    QPointer<VRXViewList> superViewDelegate_;
    bool isShowButton_ = false;
    std::shared_ptr<VRXViewListInfo> viewListInfo_;
    bool isMoveClick_ = false;
    QString viewNum_;
    QString title_;
    QLabel *titleField_ = nullptr;
    ImageItemButton *nextButton_ = nullptr;
    ImageItemButton *preButton_ = nullptr;
    ImageItemButton *deleteButton_ = nullptr;
};
