#pragma once
// A cell of a media list (TableView): the entry's thumbnail, up to four text
// fields, an optional check box and up to six skinned buttons (three custom
// ones, "Move up", "Move down" and "Delete file"), all placed by the list's
// descriptor; or, built with initAddView, the "Add Files" cell with its add
// button. Draws its state, the owner's thumbnail and the hover overlay;
// reports presses and buttons to the list's delegate and hands the list its
// share of presses and drags (explicit calls: Qt passes no accepted event
// up, and the cell keeps the mouse grab). Created and owned by its list;
// main thread.
#include "DrogItemView.h"

#include <QPointer>

class CheckView;
class ItemTextField;
class VRXButton;

class TableItemView : public DrogItemView {
    Q_OBJECT
public:
    // The "Add Files" cell's label, and what marks the cell when drawing.
    static inline const QString kAddFilesText = QStringLiteral("Add Files");

    explicit TableItemView(const QRect &frame = QRect(), QWidget *parent = nullptr);

    void setNodeInfo(TableNode node) { nodeInfo_ = std::move(node); }
    const TableNode &nodeInfo() const { return nodeInfo_; }
    void setViewID(const QString &viewID) { viewID_ = viewID; }
    const QString &viewID() const { return viewID_; }
    // The list that hears the delete button and the end of a hover (none for
    // the "Add Files" cell).
    void setSuperViewDelegate(TableView *list);

    // The thumbnail, drawn in the descriptor's "fameImageRect"; the owner
    // sets it while the cell draws.
    QImage tableImageView() const { return tableImage_; }
    void setTableImageView(const QImage &image);

    // Builds a regular cell's controls from the descriptor.
    void initController();
    // Builds the "Add Files" cell's button and hidden label.
    void initAddView();

    // Whether the check box is ticked; false without one.
    bool getCheckedItem() const;
    // The picture a drag of this cell carries: the node's picture in
    // "ImageTableView", the thumbnail in the other lists.
    QImage getDragImage() const;

    // The controls; null when the descriptor gives them no positive frame.
    CheckView *checkView() const { return checkView_; }
    VRXButton *button1() const { return button1_; }
    VRXButton *button2() const { return button2_; }
    VRXButton *button3() const { return button3_; }
    VRXButton *preButton() const { return preButton_; }
    VRXButton *nextButton() const { return nextButton_; }
    VRXButton *deleteButton() const { return deleteButton_; }
    VRXButton *addButton() const { return addButton_; }
    ItemTextField *textField1() const { return textField1_; }
    ItemTextField *textField2() const { return textField2_; }
    ItemTextField *textField3() const { return textField3_; }
    ItemTextField *textField4() const { return textField4_; }

    // The buttons' actions (also what their clicks run).
    void button1Click() { customButtonClick(1); }
    void button2Click() { customButtonClick(2); }
    void button3Click() { customButtonClick(3); }
    void preButtonClick();
    void nextButtonClick();
    void deleteButtonClick();
    void addButtonClick();

    void setIsSelect(bool selected) override;
    void setIsMoveClick(bool over) override;

    // A left press at a point of the cell with `clicks` clicks (the check
    // box hands its presses on this way), and a drag reaching a point of it.
    void leftPressAt(const QPointF &point, int clicks) { leftPress(point, clicks); }
    void draggedTo(const QPointF &point);

    QString accessibleFallbackName() const override;

protected:
    void leftPress(const QPointF &point, int clicks) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void customButtonClick(int index);
    void rightPress(QMouseEvent *event);
    // A skinned button of the cell, or null for a rectangle that is not positive.
    VRXButton *makeButton(const ItemButtonSkin &skin, const QString &name, const QString &toolTip,
                          void (TableItemView::*action)());
    ItemTextField *makeTextField(const QString &frame, const QString &text, bool visible);
    // Shows the custom, move and delete buttons while the cell is selected or
    // under the pointer.
    void refreshButtons();

    TableNode nodeInfo_;
    QString viewID_;
    QPointer<TableView> superViewDelegate_;
    QImage tableImage_;
    bool painting_ = false;
    CheckView *checkView_ = nullptr;
    VRXButton *button1_ = nullptr, *button2_ = nullptr, *button3_ = nullptr;
    VRXButton *nextButton_ = nullptr, *preButton_ = nullptr, *deleteButton_ = nullptr;
    VRXButton *addButton_ = nullptr;
    ItemTextField *textField1_ = nullptr, *textField2_ = nullptr, *textField3_ = nullptr, *textField4_ = nullptr;
};
