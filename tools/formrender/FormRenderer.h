#pragma once
// The form renderer: a window of one form of a skin put together offscreen
// as the applications would make it (one control of the kind the skin's
// description names per component, named as the component, nested in the
// boxes that hold it), skinned through LoadSkinAction from a generated skin
// folder, and its picture. A person judges the look of a form from it
// without starting an application. Used by the formrender tool and by tests;
// needs a QApplication; main thread only. Loading the skin changes the
// process-wide skin state (UISkinAction).
#include "SkinDescription.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace formrender {

// Labels of controls that show several texts (radio cells, table columns,
// combo items, a description button's title and description) are written
// "first|second|...".
inline constexpr QChar kLabelSeparator = QLatin1Char('|');

// The picture of the form `formName` of the description, skinned from
// `skinFolder` (the skin generated from that description): its title bar
// and content. Null, with the reason in *error, for a form the description
// or the skin does not have.
QImage renderForm(const skingen::Description &description, const QString &skinFolder, const QString &formName,
                  QString *error);

// Reads the description in `descriptionFolder` with an application's own
// `furtherFolders` beside it (as the skin generator reads them), renders the
// form and writes the picture as a PNG file to `pngPath` in one step. False,
// with the reason, when any of it fails.
bool writeFormPng(const QString &descriptionFolder, const QString &skinFolder, const QString &formName,
                  const QString &pngPath, QString *error, const QStringList &furtherFolders = {});

}  // namespace formrender
