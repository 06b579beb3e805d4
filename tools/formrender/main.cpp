// formrender DESCRIPTION_FOLDER SKIN_FOLDER FORM PNG_FILE [FURTHER_FOLDER...]
// Renders the form FORM of the skin generated from DESCRIPTION_FOLDER (and an
// application's own FURTHER_FOLDERs, as given to the skin generator) into
// SKIN_FOLDER, its controls skinned as the applications skin them, and
// writes the picture to PNG_FILE. Exit status 0 when written, 1 with the
// reason on standard error otherwise.
#include "FormRenderer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The window is built offscreen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: formrender DESCRIPTION_FOLDER SKIN_FOLDER FORM PNG_FILE [FURTHER_FOLDER...]\n");
        return 1;
    }
    QString error;
    if (!formrender::writeFormPng(args[1], args[2], args[3], args[4], &error, args.mid(5))) {
        std::fprintf(stderr, "formrender: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
