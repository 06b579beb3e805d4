/*
 * Finds mismatches between a skin's XML descriptions and the image sheets they cut their pictures
 * from. lintSkinFolder reads the folder's *.xml files in name order and hands each style whose key
 * is new to a StyleCheck, which measures the style's sheets and then walks its forms and
 * components. Findings go as text lines into one list that the caller gets back. A bad file, form
 * or component does not end the run, so one pass shows as many problems as it can.
 */
#include "SkinLint.h"

#include "vrxSkinXmlRead.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

namespace skinlint {

namespace {

const QString kSharedSheet = QStringLiteral("publicImage.png");
const QString kLanguageSheet = QStringLiteral("I18n_en_us.png");

// The pixel size of a sheet that reads as an image, else nothing.
std::optional<QSize> sheetSize(const QString &path)
{
    // size() asks the image format for its dimensions and gives an invalid size when it cannot
    // tell them, so such a file counts as no image.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!QFileInfo(path).isFile() || !reader.canRead() || !size.isValid())
        return std::nullopt;
    return size;
}

// Checks one style. It holds references to the style and to the problem list, so both must outlive
// it; lintSkinFolder creates it and runs it within one statement.
class StyleCheck {
public:
    StyleCheck(const QString &folder, const SkinFileInfo &style, QStringList &problems)
        : style_(style), problems_(problems), images_(QDir(folder).filePath(style.getImagePath()))
    {
    }

    void run()
    {
        // Without the folder no sheet could be found either, so a single line stands for them all
        // and the forms are left unchecked.
        if (!QFileInfo(images_.path()).isDir()) {
            report(QStringLiteral("the image folder %1 is missing").arg(images_.path()));
            return;
        }
        // The two common sheets are measured once per style and before the forms, because
        // checkForm reads shared_ and language_. They are required even when no component draws
        // from them.
        shared_ = sheet(kSharedSheet);
        language_ = sheet(kLanguageSheet);
        for (const SkinFormInfoPtr &form : style_.forms())
            checkForm(*form);
    }

private:
    void report(const QString &message) { problems_.append(style_.path() + QStringLiteral(": ") + message); }

    std::optional<QSize> sheet(const QString &file)
    {
        const std::optional<QSize> size = sheetSize(images_.filePath(file));
        if (!size)
            report(QStringLiteral("the sheet %1 is missing or no image").arg(images_.filePath(file)));
        return size;
    }

    void checkForm(const SkinFormInfo &form)
    {
        // Stays empty in two cases: the form names no sheet, or it names one that sheet() has just
        // reported as unusable.
        std::optional<QSize> own;
        if (!form.getimgName().isEmpty())
            own = sheet(form.getimgName());
        for (const SkinComponentInfoPtr &c : form.components()) {
            const QString where = QStringLiteral("form \"%1\", component \"%2\": ").arg(form.getName(), c->getName());
            checkParent(form, *c, where);
            // A component without an area takes nothing from a sheet, so its imagetype does not
            // matter. Its name has already been checked by then.
            const QRectF area = c->imageRect();
            if (area.width() <= 0 || area.height() <= 0)
                continue;
            std::optional<QSize> size;
            QString name;
            switch (c->imagetype()) {
            case 1:
                size = own;
                name = form.getimgName().isEmpty() ? QStringLiteral("(the form has no sheet)") : form.getimgName();
                break;
            case 2:
                size = language_;
                name = kLanguageSheet;
                break;
            case 3:
                size = shared_;
                name = kSharedSheet;
                break;
            default:
                report(where + QStringLiteral("imagetype %1 names no sheet").arg(c->imagetype()));
                // Goes on with the next component of the loop, as there is no sheet to measure
                // against.
                continue;
            }
            if (!size) {
                // An unusable sheet was reported once when it was measured, so its components are
                // skipped silently. Only a form that names no sheet is reported here, per
                // component.
                if (form.getimgName().isEmpty() && c->imagetype() == 1)
                    report(where + QStringLiteral("has an image area, but its form has no sheet"));
                continue;
            }
            // Touching the border is allowed: on a 100 x 50 sheet an area at x 90 of width 10
            // passes, at x 91 it is reported.
            if (!QRectF(QPointF(0, 0), QSizeF(*size)).contains(area))
                report(where + QStringLiteral("the image area %1 lies outside %2 (%3 x %4)")
                                   .arg(skintext::rectText(area), name)
                                   .arg(size->width())
                                   .arg(size->height()));
        }
    }

    void checkParent(const SkinFormInfo &form, const SkinComponentInfo &c, const QString &where)
    {
        for (const QString &suffix : subEntrySuffixes()) {
            const QString &name = c.getName();
            // A name that is nothing but a suffix has no control part and passes. For
            // "volume-hKnob" the last 6 of 12 characters are cut off and "volume" is looked up in
            // the same form.
            if (name.size() <= suffix.size() || !name.endsWith(suffix))
                continue;
            const QString control = name.left(name.size() - suffix.size());
            if (!form.getComponentInfoByComponentName(control))
                report(where + QStringLiteral("a sub-entry without its control \"%1\"").arg(control));
            return;  // the longest suffix decides
        }
    }

    const SkinFileInfo &style_;
    QStringList &problems_;
    QDir images_;
    std::optional<QSize> shared_, language_;
};

}  // namespace

const QStringList &subEntrySuffixes()
{
    // Longest first, so "-head-sep" is not taken for "-sep" of a "-head".
    static const QStringList suffixes = [] {
        QStringList list{QStringLiteral("-head"),        QStringLiteral("-head-sep"),     QStringLiteral("-normal"),
                         QStringLiteral("-highlight"),   QStringLiteral("-hScroller"),    QStringLiteral("-hKnob"),
                         QStringLiteral("-hUpButton"),   QStringLiteral("-hDownButton"),  QStringLiteral("-vScroller"),
                         QStringLiteral("-vKnob"),       QStringLiteral("-vUpButton"),    QStringLiteral("-vDownButton"),
                         QStringLiteral("-bt"),          QStringLiteral("-bg"),           QStringLiteral("-fill"),
                         QStringLiteral("-circle"),      QStringLiteral("-item"),         QStringLiteral("-selectedColor"),
                         QStringLiteral("-listBgColor"), QStringLiteral("-title"),        QStringLiteral("-body")};
        std::stable_sort(list.begin(), list.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return list;
    }();
    return suffixes;
}

QStringList lintSkinFolder(const QString &folder)
{
    QStringList problems;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // An empty or mistyped folder counts as a problem, otherwise it would come out as sound.
    if (!dir.exists() || files.isEmpty())
        return {QStringLiteral("%1: no skin description files").arg(folder)};
    QHash<QString, QString> keys;  // style -> file
    for (const QString &file : files) {
        QString error;
        const SkinFileInfoPtr style = SkinFileInfo::initWithSkinXML(dir.filePath(file), &error);
        if (!style) {
            problems.append(error);
            continue;
        }
        // The first file in name order keeps the key. A later one with the same key is reported
        // against it and its own forms and sheets are not checked.
        if (keys.contains(style->getKey())) {
            problems.append(QStringLiteral("%1: the style \"%2\" is also %3")
                                .arg(style->path(), style->getKey(), keys.value(style->getKey())));
            continue;
        }
        keys.insert(style->getKey(), style->path());
        StyleCheck(folder, *style, problems).run();
    }
    return problems;
}

}  // namespace skinlint
