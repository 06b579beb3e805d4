/*
 * Finds a skin's forms and a form's components by name through a hash of vector positions that
 * each constructor builds once, so a lookup never walks the list.
 */
#include "vrxSkinXmlRead.h"

namespace {

// Name -> position of the first entry of that name; null entries are
// dropped first.
template <class Entry>
QHash<QString, qsizetype> indexByName(std::vector<std::shared_ptr<const Entry>> &entries)
{
    // Erasing comes before indexing: it shifts later entries, and the loop below dereferences each
    // one.
    std::erase(entries, nullptr);
    QHash<QString, qsizetype> index;
    // Names a, b, a give a -> 0 and b -> 1; the second a stays in the list but is not found by
    // name.
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
        if (!index.contains(entries[i]->getName()))
            index.insert(entries[i]->getName(), i);
    return index;
}

template <class Entry>
std::shared_ptr<const Entry> findByName(const std::vector<std::shared_ptr<const Entry>> &entries,
                                        const QHash<QString, qsizetype> &index, const QString &name)
{
    const auto found = index.constFind(name);
    return found == index.cend() ? nullptr : entries[size_t(*found)];
}

}  // namespace

// The index is built from the member components_, not from the moved-from parameter, so the class
// must declare components_ before index_.
SkinFormInfo::SkinFormInfo(QString name, QString imgName, std::vector<SkinComponentInfoPtr> components)
    : name_(std::move(name)), imgName_(std::move(imgName)), components_(std::move(components)),
      index_(indexByName(components_))
{
}

SkinComponentInfoPtr SkinFormInfo::getComponentInfoByComponentName(const QString &name) const
{
    return findByName(components_, index_, name);
}

SkinFileInfo::SkinFileInfo(QString key, QString imagePath, std::vector<SkinFormInfoPtr> forms, QString path)
    : key_(std::move(key)), imagePath_(std::move(imagePath)), forms_(std::move(forms)), index_(indexByName(forms_)),
      path_(std::move(path))
{
}

SkinFormInfoPtr SkinFileInfo::getFormInfoByFormName(const QString &name) const
{
    return findByName(forms_, index_, name);
}
