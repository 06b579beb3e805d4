// skinlint SKIN_FOLDER
// Checks a skin folder; prints each problem on standard error. Exit status
// 0 when there is none, 1 otherwise.
#include "SkinLint.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skinlint SKIN_FOLDER\n");
        return 1;
    }
    const QStringList problems = skinlint::lintSkinFolder(args[1]);
    for (const QString &problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    if (problems.isEmpty())
        std::printf("%s: sound\n", qPrintable(args[1]));
    return problems.isEmpty() ? 0 : 1;
}
