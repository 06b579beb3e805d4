#pragma once
// The skin lint: checks a skin folder ("Resources/skin") for what skinning
// would otherwise find out one window at a time. Used by the skinlint tool
// and by tests; reentrant.
#include <QString>
#include <QStringList>

namespace skinlint {

// The suffixes of sub-entries: a component named "<control><suffix>" needs
// the component "<control>" in its form.
const QStringList &subEntrySuffixes();

// Every problem found, one line each (empty when the folder is sound):
// description files that do not read; two styles of one key; a missing
// image folder or sheet (the form's, "publicImage.png", "I18n_en_us.png");
// an image area outside its sheet or on no sheet; a sub-entry without its
// control.
QStringList lintSkinFolder(const QString &folder);

}  // namespace skinlint
