/*
 * Lists a project's four timeline rows with the words that describe them, and builds the refusal
 * for rows that are too long.
 */
#include "ProjectRows.h"

#include <QStringList>

namespace projectrows {

// The records pointers lead into project itself, so the result must not outlive it.
std::array<Row, 4> rowsOf(const CutDeskInfo &project)
{
    return {{
        {QStringLiteral("AxisVideo"), QStringLiteral("main video row"), QStringLiteral("clips"),
         &project.videoAViewsInfo},
        {QStringLiteral("AxisVideoB"), QStringLiteral("second video row"), QStringLiteral("clips"),
         &project.videoBViewsInfo},
        {QStringLiteral("AxisText"), QStringLiteral("caption row"), QStringLiteral("captions"),
         &project.textViewsInfo},
        {QStringLiteral("AxisAudio"), QStringLiteral("audio row"), QStringLiteral("clips"), &project.audioViewsInfo},
    }};
}

QString beyondBound(const CutDeskInfo &project)
{
    QStringList rows;
    // A row of exactly kRowItemsBound items passes; one more is refused. The loop goes on after a
    // hit, so the message names each row that is too long, in the order of rowsOf().
    for (const Row &row : rowsOf(project))
        if (row.records->size() > size_t(kRowItemsBound))
            rows << QStringLiteral("its %1 holds %2 %3").arg(row.name).arg(row.records->size()).arg(row.items);
    if (rows.isEmpty())
        return {};
    return QStringLiteral("A row of a project holds at most %1 items, and %2.")
        .arg(kRowItemsBound)
        .arg(rows.join(QStringLiteral(", ")));
}

}  // namespace projectrows
