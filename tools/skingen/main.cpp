// skingen DESCRIPTION_FOLDER SKIN_FOLDER [FURTHER_FOLDER...]
// Generates the skin described in DESCRIPTION_FOLDER (style.xml, shapes/*.xml,
// forms/*.xml, folders/*.xml) and the shapes, forms and folders of each
// FURTHER_FOLDER (an application's own) into SKIN_FOLDER: "<key>.xml", the
// sheets and the files of the folder descriptions in its image folder. Exit
// status 0 when written, 1 with the reason on standard error otherwise.
// skingen --images DESCRIPTION_FOLDER IMAGE_LIST OUTPUT_FOLDER
// Paints an application's own images, listed in IMAGE_LIST, with the shapes
// of the description's style into OUTPUT_FOLDER (same exit status).
#include "SkinGenerator.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Sheets are painted offscreen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString error;
    if (args.size() == 5 && args[1] == QStringLiteral("--images")) {
        const std::optional<skingen::ImageSet> set = skingen::readImageSet(args[2], args[3], &error);
        if (!set || !skingen::writeFiles(skingen::paintImageSet(*set), args[4], &error)) {
            std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: skingen DESCRIPTION_FOLDER SKIN_FOLDER [FURTHER_FOLDER...]\n"
                     "       skingen --images DESCRIPTION_FOLDER IMAGE_LIST OUTPUT_FOLDER\n");
        return 1;
    }
    const std::optional<skingen::Description> description =
        skingen::readDescription(args[1], &error, args.mid(3));
    std::optional<skingen::GeneratedSkin> skin;
    if (description)
        skin = skingen::generateSkin(*description, &error);
    if (!skin || !skingen::writeSkin(*skin, args[2], &error)) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
