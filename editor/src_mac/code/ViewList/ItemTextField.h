#pragma once
// A text field of a media list cell: a label that is not editable, has no
// border and no background, and cuts a text too long for it at the tail
// ("…"). Created and owned by its cell; main thread.
#include <QLabel>

class ItemTextField : public QLabel {
    Q_OBJECT
public:
    ItemTextField(const QRect &frame, const QString &text, QWidget *parent);

    // The text colour; black for an invalid colour.
    void setTextColor(const QColor &colour);
    // Cuts the text at the tail when it does not fit.
    void setTruncatesTail(bool truncates) { truncatesTail_ = truncates; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool truncatesTail_ = false;
};
