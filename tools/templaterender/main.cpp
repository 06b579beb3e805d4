// templaterender RESOURCES-FOLDER: writes the three template catalogues with
// their cell pictures and the transitions' sample clips into
// RESOURCES-FOLDER/Template. Exit 0 on success, 1 with a message otherwise.
#include "TemplateRender.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: templaterender RESOURCES-FOLDER\n");
        return 1;
    }
    // Captions draw through Qt's text layout; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Template");
    QString error;
    if (!templaterender::renderEffects(folder, error) || !templaterender::renderTransitions(folder, error) ||
        !templaterender::renderCaptions(folder, error)) {
        std::fprintf(stderr, "templaterender: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
