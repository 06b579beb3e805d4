/*
 * Builds a window for one form of a skin description, skins it and turns it into a picture or a
 * PNG file. writeFormPng reads the description and passes it to renderForm, which loads the skin,
 * then walks the form's components in order, making a control by kind and placing it in the
 * smallest earlier box around it. The window and controls are named and registered before the
 * skin's values are applied, and the picture is taken last. Combo box tables and the loaded skin
 * are process-wide state that outlasts a call. Failures come back as a null picture or false, with
 * a message.
 */
#include "FormRenderer.h"

#include "ComboboxItemInfo.h"
#include "LoadSkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXVideoView.h"
#include "VRXWindow.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStandardItemModel>

#include <algorithm>
#include <memory>
#include <vector>

namespace formrender {

namespace {

// Where ranged controls stand in the picture, in percent: enough to show
// both the track and the fill.
constexpr int kShownValue = 40;

// Empty parts are dropped, so "A||B" gives the two labels "A" and "B", and an empty label gives an
// empty list.
QStringList labelsOf(const skingen::ComponentSpec &c)
{
    return c.label.split(kLabelSeparator, Qt::SkipEmptyParts);
}

// A table of a few rows under the label's column titles.
VRXScrollView *makeTable(const skingen::ComponentSpec &c, QWidget *parent)
{
    VRXScrollView *view = VRXScrollView::withTable(parent);
    const QStringList titles = labelsOf(c);
    // A label without titles still gets one column, so that the table has cells to show. Cells are
    // numbered from 1: row 0, column 1 reads "1.2". The view owns the model.
    auto *model = new QStandardItemModel(3, std::max<int>(1, int(titles.size())), view);
    model->setHorizontalHeaderLabels(titles);
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("%1.%2").arg(row + 1).arg(column + 1)));
    view->tableView()->setModel(model);
    return view;
}

// A combo box listing the label's items, the first chosen.
VRXVirtualComboBox *makeComboBox(const skingen::ComponentSpec &c, QWidget *parent)
{
    auto table = std::make_shared<InfoTable>();
    for (const QString &label : labelsOf(c)) {
        // The count before the row is added serves as its value, so the labels "A|B" get the
        // values 0 and 1.
        const int value = table->getCount();
        table->addInfo(ComboboxItemInfo::initWithLabel(label, &value, ComboboxItemInfo::Int));
    }
    UIInfoDB::getInstance().addTable(c.values.name, table);
    auto *box = new VRXVirtualComboBox(parent);
    // renderForm names the control as well, but only after this function returns; reloadData()
    // needs the name now to find the table registered above.
    box->setName(c.values.name);
    box->reloadData();
    box->selectItemAtIndex(0);
    return box;
}

// A control of the component's kind, showing its label; null for the
// window's own entry.
QWidget *makeControl(const skingen::ComponentSpec &c, QWidget *parent)
{
    const QString &kind = c.kind;
    const QStringList labels = labelsOf(c);
    // value() gives an empty string when there is no such label, where indexing would be out of
    // range.
    const QString first = labels.value(0);
    if (kind == QLatin1String("box"))
        return new VRXBox(parent);
    if (kind == QLatin1String("view"))
        return new VRXView(parent);
    if (kind == QLatin1String("imageView"))
        return new VRXImageView(parent);
    if (kind == QLatin1String("videoView"))
        return new VRXVideoView(parent);
    if (kind == QLatin1String("button"))
        return new VRXButton(parent);
    if (kind == QLatin1String("trimButton"))
        return new VRXTrimBotton(parent);
    if (kind == QLatin1String("textButton"))
        return new VRXTextButton(first, parent);
    if (kind == QLatin1String("checkBox"))
        return new VRXCheckBox(first, parent);
    if (kind == QLatin1String("tabButton"))
        return new VRXTabButton(first, parent);
    if (kind == QLatin1String("radioGroup")) {
        auto *group = new VRXRadioGroup(labels, parent);
        group->selectCellAtIndex(0);
        return group;
    }
    if (kind == QLatin1String("descriptionButton"))
        return new VRXDescriptionButton(first, labels.value(1), parent);
    if (kind == QLatin1String("textField")) {
        auto *field = new VRXTextField(parent);
        field->setText(first);
        return field;
    }
    if (kind == QLatin1String("scrollView"))
        return makeTable(c, parent);
    if (kind == QLatin1String("comboBox"))
        return makeComboBox(c, parent);
    if (kind == QLatin1String("stepper"))
        return new VRXImageStepper(parent);
    if (kind == QLatin1String("slider")) {
        auto *slider = new VRXCustomSlider(parent);
        slider->setMinValue(0);
        slider->setMaxValue(100);
        slider->setDoubleValue(kShownValue);
        return slider;
    }
    if (kind == QLatin1String("progress")) {
        auto *progress = new VRXCustomProgress(parent);
        progress->setRange(0, 100);
        progress->setValue(kShownValue);
        return progress;
    }
    // A kind that matches nothing above ends here too, and renderForm then makes no control for
    // that component.
    return nullptr;
}

// The rectangle stays in content coordinates even for a box inside another box, so it can be
// compared directly with any component's rectangle. The widget belongs to its parent.
struct Placed {
    QRectF rect;  // in the window's content
    QWidget *widget;
};

// The innermost box made so far whose rectangle holds `rect`, else the
// window's content view.
QWidget *holderOf(const QRectF &rect, const std::vector<Placed> &boxes, QWidget *content)
{
    QWidget *holder = content;
    // A negative area means that no box has matched yet. If boxes of 200 x 100 and 80 x 40 both
    // hold the rectangle, the areas 20000 and 3200 make the second one the holder; with equal
    // areas the earlier box stays.
    qreal smallest = -1;
    for (const Placed &box : boxes) {
        const qreal area = box.rect.width() * box.rect.height();
        if (box.rect.contains(rect) && (smallest < 0 || area < smallest)) {
            holder = box.widget;
            smallest = area;
        }
    }
    return holder;
}

}  // namespace

QImage renderForm(const skingen::Description &description, const QString &skinFolder, const QString &formName,
                  QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    const auto spec = std::find_if(description.forms.begin(), description.forms.end(),
                                   [&](const skingen::FormSpec &f) { return f.name == formName; });
    if (spec == description.forms.end()) {
        message = QStringLiteral("the description has no form \"%1\"").arg(formName);
        return {};
    }
    // The skin must be loaded before the next check, which asks the loaded state for the form.
    LoadSkinAction::loadSkinXml(skinFolder);
    if (!UISkinAction::currentForm(formName)) {
        message = QStringLiteral("the skin in %1 has no form \"%2\" in its style \"%3\"")
                      .arg(skinFolder, formName, UISkinAction::skinStyle);
        return {};
    }

    // The window owns the controls made below, so leaving this function by any path frees them;
    // the returned picture does not depend on them.
    auto window = std::make_unique<VRXWindow>();
    window->setName(formName);
    LoadSkinAction::registerComponent(formName, window.get());
    std::vector<Placed> boxes;
    for (const skingen::ComponentSpec &c : spec->components) {
        // The entry with the form's own name stands for the window. It supplies the title and gets
        // no control.
        if (c.values.name == formName) {
            window->setWindowTitle(c.label);
            continue;
        }
        QWidget *control = makeControl(c, holderOf(c.values.componentRect, boxes, window->contentView()));
        if (!control)
            continue;
        vrxComponent(control)->setName(c.values.name);
        LoadSkinAction::registerComponent(formName, control);
        // The box is added after its own holder was chosen. A rectangle contains an equal one, so
        // a box listed sooner would match itself. It also means that a box must come before its
        // contents in the description, or they go to an outer box or the content view.
        if (c.kind == QLatin1String("box"))
            boxes.push_back({c.values.componentRect, control});
    }
    // Runs after the loop, when the window and its controls have their names and are registered
    // under the form.
    LoadSkinAction::loadFormXmlInfo(window.get());
    window->show();
    QCoreApplication::processEvents();
    // The picture shows the form at rest: no control has the keyboard.
    if (QWidget *focus = window->focusWidget())
        focus->clearFocus();
    // Delivers what losing the focus has queued, so that the picture does not show a focused
    // control.
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    if (picture.isNull())
        message = QStringLiteral("the window of \"%1\" gave no picture").arg(formName);
    return picture;
}

bool writeFormPng(const QString &descriptionFolder, const QString &skinFolder, const QString &formName,
                  const QString &pngPath, QString *error, const QStringList &furtherFolders)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    // The reader writes its reason into the same message, so nothing needs adding when it fails.
    const std::optional<skingen::Description> description = skingen::readDescription(descriptionFolder, &message, furtherFolders);
    if (!description)
        return false;
    const QImage picture = renderForm(*description, skinFolder, formName, &message);
    if (picture.isNull())
        return false;
    QSaveFile file(pngPath);
    // QSaveFile writes to a temporary file and replaces the target in commit(). The order of the
    // conditions keeps commit() from running after a failed save, so an existing picture at that
    // path survives a failure.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        message = QStringLiteral("cannot write %1: %2").arg(pngPath, file.errorString());
        return false;
    }
    return true;
}

}  // namespace formrender
