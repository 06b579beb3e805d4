#pragma once
// An ordered table of registry entries (VRXInfo): the controls of one form
// (UIComponentInfo), the items of one combo box (ComboboxItemInfo), the
// parsed skin files (the skin reader's entries). Entries are shared: the
// table keeps each one it is given. An entry that says it is gone (a
// component whose control was destroyed) is dropped at the next use of the
// table, so nothing handed out refers to a destroyed control.
// Main thread only, as the registries that hold the tables.
#include <QString>

#include <memory>
#include <vector>

class VRXInfo {
public:
    virtual ~VRXInfo() = default;
    // The key the table finds the entry by (a component's name, a combo
    // item's label, a skin file's style name).
    virtual QString getKey() const = 0;
    // The value written as text, for getInfoIndex (combo items); empty
    // by default.
    virtual QString valueText() const { return {}; }
    // Whether what the entry stands for no longer exists.
    virtual bool isGone() const { return false; }
};
using VRXInfoPtr = std::shared_ptr<VRXInfo>;

class InfoTable {
public:
    InfoTable() = default;

    // Appends the entry; a null entry is ignored.
    void addInfo(VRXInfoPtr info);
    // The first live entry with that key, or null.
    VRXInfoPtr getInfoByKey(const QString &key) const;
    template <class T>
    std::shared_ptr<T> getInfoByKeyAs(const QString &key) const
    {
        return std::dynamic_pointer_cast<T>(getInfoByKey(key));
    }
    // The entry at an index in insertion order, or null outside the table.
    VRXInfoPtr getInfoByIndex(int index) const;
    // The index of the first entry whose value, written as text, equals
    // `value`; -1 when none.
    int getInfoIndex(const QString &value) const;
    int getCount() const;
    void removeAll();

private:
    void dropGone() const;
    mutable std::vector<VRXInfoPtr> infos_;
};
using InfoTablePtr = std::shared_ptr<InfoTable>;
