#pragma once
// The crop panel of the Basic editor's main window: four margins in source
// pixels (texts are the master copy, steppers follow) and the zoom list.
// Each change writes the selected file's crop record and pushes it to the
// preview. Stateless but for the two crop limits, set whenever the panel is
// filled from a node; made for each use. Main thread only.
#include <QString>

class QLineEdit;

class CropAction {
public:
    // The zoom combo's own name, also its info table's.
    static inline const QString kZoomTable = QStringLiteral("winKstMain.cmbZoom");

    // Crop limits: the source's size less 16 pixels, never below 0 (a
    // source under 16 pixels or without picture keeps its margins at 0).
    static inline int width = 0;
    static inline int height = 0;

    // Registers the zoom table anew: "Original" 0, "Full" 3, "16:9" 1, "4:3" 2.
    void refreshZoomComboBox();
    // The four margin texts to 0, then refreshStepper.
    void cropReset();
    // A typed margin: the whole number the text begins with (0 for none),
    // brought inside 0 and its stepper's maximum, written back as plain
    // decimal (an empty field or a lone sign, still being typed, stays and
    // counts as 0); then refreshStepper.
    void txtTopDidChange(QLineEdit *field);
    void txtBottomDidChange(QLineEdit *field);
    void txtLeftDidChange(QLineEdit *field);
    void txtRightDidChange(QLineEdit *field);
    // Steppers from the texts, their maxima, the selected node's crop
    // record from the margins, then a push.
    void refreshStepper();
    // Steppers and texts from the selected node's crop record.
    void setStepperAndText();
    // Limits from the selected node, setStepperAndText, refreshStepper.
    void refreshCropWindow();
    // Pushes the selected node to the preview.
    void refreshCropPlayer();
    // Writes the four margins into texts and steppers and sets the maxima.
    static void dealInPlayWindow(int up, int bottom, int left, int right);

    // The whole number at the start of the text (an optional sign and
    // decimal digits), 0 when it begins with none; saturates at int's range.
    static int leadingNumber(const QString &text);

private:
    void clampTyped(QLineEdit *field, const char *stepperOutlet);
};
