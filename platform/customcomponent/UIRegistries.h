#pragma once
// The two name registries of the controls framework, process-wide singletons
// reached by getInstance():
// - UIComponentDB: one InfoTable per form name, its entries the form's
//   registered controls (UIComponentInfo).
// - UIInfoDB: tables of information: the parsed skin files
//   ("appXMLSkinInfo") and the item tables of combo boxes, each under the
//   box's component name.
// Adding a table under a name that has one replaces it, so the newest table
// of a name is the one found. Main thread only.
#include "InfoTable.h"
#include "UIComponentInfo.h"

#include <QString>
#include <QStringList>

#include <map>

class VRXTableRegistry {
public:
    // The table registered under the name, or null.
    InfoTablePtr getTable(const QString &name) const;
    // Registers the table under the name (a null table removes the name).
    void addTable(const QString &name, InfoTablePtr table);

protected:
    VRXTableRegistry() = default;
    void removeTable(const QString &name);

private:
    std::map<QString, InfoTablePtr> tables_;
};

class UIComponentDB : public VRXTableRegistry {
public:
    static UIComponentDB &getInstance();

    // Adds the control to the form's table under the name it bears now
    // (its objectName), creating the table on first use. Every call adds an
    // entry; a null control or form name adds nothing.
    void registerComponent(const QString &formName, QObject *component);
    // The first live control registered in the form under the name, or
    // null when the form or the name is unknown or the control is gone.
    QObject *getComponent(const QString &formName, const QString &componentName) const;
};

class UIInfoDB : public VRXTableRegistry {
public:
    static UIInfoDB &getInstance();
    using VRXTableRegistry::removeTable;
    // The labels of the table of that name in table order (a combo item's
    // label, any other entry's key); empty when there is no such table.
    QStringList labelsOfTable(const QString &name) const;
};
