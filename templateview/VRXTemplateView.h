#pragma once
// The browser of templates grouped in categories: for every category a
// title button (ButtonView) and, below it while the category is expanded, a
// scroll area (TScrollView) holding a grid list (VRXViewList) of its
// templates, all one under the other like an accordion. One selection over
// all its lists: it is their template delegate. Its delegate is every list's
// delegate and main delegate. Built by its owner (setters, then
// initBackView); the editors do not make one. Main thread.
#include "VRXTemplateViewExport.h"
#include "VRXViewListDelegate.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <memory>

class ButtonPoint;
class ButtonView;
class ImageItemView;
class TScrollView;
class VRXViewList;
class VRXViewListInfo;

// The categories in their order: title and template records.
using VRXTemplateCategories = QList<QPair<QString, QVariantList>>;

class VRXTEMPLATEVIEW_API VRXTemplateView : public QWidget, public VRXViewListTemplateDelegate {
    Q_OBJECT
public:
    // A title button's height when the descriptor gives no button rectangle.
    static constexpr double kDefaultButtonHeight = 30;

    explicit VRXTemplateView(const QRect &frame, QWidget *parent = nullptr);
    ~VRXTemplateView() override;

    const std::shared_ptr<VRXViewListInfo> &viewListInfo() const { return viewListInfo_; }
    void setViewListInfo(std::shared_ptr<VRXViewListInfo> info) { viewListInfo_ = std::move(info); }
    const VRXTemplateCategories &dict() const { return dict_; }
    void setDict(const VRXTemplateCategories &categories) { dict_ = categories; }
    const QString &viewID() const { return viewID_; }
    // Also the browser's objectName and accessible description.
    void setViewID(const QString &viewID);
    // Not owned.
    void setDelegate(VRXViewListOwner *delegate) { delegate_ = delegate; }
    bool isShowAdvancedButton() const { return isShowAdvancedButton_; }
    void setIsShowAdvancedButton(bool show) { isShowAdvancedButton_ = show; }
    const QColor &backViewColor() const { return backViewColor_; }
    void setBackViewColor(const QColor &colour);
    const QImage &image() const { return image_; }
    void setImage(const QImage &image) { image_ = image; }
    void setButtonRect(const QRectF &rect) { buttonRect_ = rect; }
    const QRectF &buttonRect() const { return buttonRect_; }
    void setImageRect(const QRectF &rect) { imageRect_ = rect; }
    const QRectF &imageRect() const { return imageRect_; }
    const QList<ButtonView *> &buttonViewData() const { return buttonViewData_; }
    // The list of the category handled last.
    VRXViewList *scrollContentView() const;
    TScrollView *scrollView() const;
    // A category's list and scroll area; null for an unknown title.
    VRXViewList *listOf(const QString &title) const;
    TScrollView *scrollViewOf(const QString &title) const;

    // Builds the browser from the descriptor and the categories.
    void initBackView();
    // One category per title (the titles' records come from dict()).
    void initItemView(const QStringList &titles);
    void addItemView(const QString &title);

    // Selects a title button and lays the categories out again.
    void setSeleteView(ButtonPoint *button);
    ButtonPoint *getSeleteView() const;
    // Lays the categories out one under the other, `button`'s list current.
    void selectedItemClick(ButtonPoint *button);
    // Selects the category `title` and its template at `index` (0 when out of
    // range); nothing in a category without templates.
    void setSelectView(const QString &title, int index);
    // Every list but `list` loses its selection (sent by the lists).
    void setOtherTemplateViewListUnSelect(VRXViewList *list) override;
    // Every selected cell of the other lists is deselected.
    void itemViewClick(VRXViewList *list, ImageItemView *cell);
    QString selectType() const;
    int selectedImageItemViewIndex() const;
    ImageItemView *selectedImageItemView() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A press on the browser itself does nothing.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The rectangle every list and scroll area is made with; grown by one
    // button when the buttons no longer fit.
    QRectF orgRect_;
    QList<ButtonView *> buttonViewData_;
    QRectF buttonRect_;
    QRectF imageRect_;
    QImage image_;
    QPointer<TScrollView> scrollView_;
    QPointer<VRXViewList> scrollContentView_;
    VRXTemplateCategories dict_;
    bool isShowAdvancedButton_ = false;
    QColor backViewColor_;
    std::shared_ptr<VRXViewListInfo> viewListInfo_;
    // Each button's list and scroll area, at the button's index.
    QList<VRXViewList *> viewLists_;
    QList<TScrollView *> scrollViews_;
    QString viewID_;
    VRXViewListOwner *delegate_ = nullptr;
};
