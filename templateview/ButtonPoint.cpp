/*
 * A left press flips the button's open and selected flags and hands the button to its direct
 * parent, provided that is a VRXTemplateView; under any other parent the press changes nothing.
 */
#include "ButtonPoint.h"

#include "TemplateViewAccessibility.h"
#include "VRXTemplateView.h"

#include <QMouseEvent>

ButtonPoint::ButtonPoint(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    templateviewaccessibility::install();
    setObjectName(QStringLiteral("ButtonView"));
    setAccessibleDescription(QStringLiteral("ButtonView"));
    setGeometry(frame);
    setMouseTracking(true);
}

ButtonPoint::~ButtonPoint() = default;

void ButtonPoint::click()
{
    auto *browser = qobject_cast<VRXTemplateView *>(parentWidget());
    if (!browser)
        return;
    // Both flags flip before the call, so setSeleteView already finds the new state.
    expand_ = !expand_;
    selected_ = !selected_;
    browser->setSeleteView(this);
}

void ButtonPoint::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click();
}
