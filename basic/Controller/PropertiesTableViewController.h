#pragma once
// The data source of the Basic editor's properties table
// ("winKstMain.tblvProperties"): sixteen rows, each bound to the main
// window's control (its component name is the row's key) that edits the
// property; columns "name" and "value". The rows live in two process-wide
// tables built once at start by initPropertiesTableView, so any instance
// serves; UIAction's refresh operations change a row's text and the caller
// reloads the table. Only the output file's value can be edited here: it
// renames the selected file's output. Main thread only.
#include "PropertiesMessage.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <map>
#include <memory>

class QAbstractItemView;

class PropertiesTableViewController : public QAbstractTableModel {
public:
    static inline const QString kTableName = QStringLiteral("winKstMain.tblvProperties");
    static inline const QString kOutputPathKey = QStringLiteral("winKstMain.txtfldOutputPath");
    // The column identifiers, in order.
    static inline const QStringList kColumns = {QStringLiteral("name"), QStringLiteral("value")};

    // Row key → row, and the keys in row order.
    static inline std::map<QString, std::shared_ptr<PropertiesMessage>> fileProperties;
    static inline QStringList filePropertiesArray;

    explicit PropertiesTableViewController(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Builds both tables anew with the sixteen rows and their first texts.
    static void initPropertiesTableView();
    // The row of that key, null when there is none (before the tables are built).
    static PropertiesMessage *rowForKey(const QString &key);
    // The table registered in the form "winKstMain" shows the rows again.
    static void reloadPropertiesTable();

    int numberOfRowsInTableView() const { return static_cast<int>(fileProperties.size()); }
    // The field named by the column identifier ("name" or "value") of the
    // row; null outside the table or for another identifier.
    QString objectValue(const QString &column, int row) const;
    // Whether that cell takes an edit: the output file's value only.
    static bool isEditable(const QString &column, int row);
    // Commits an edited text: only the output file's row, with a selected
    // file and a non-empty text, renames the file's output (the extension
    // typed is dropped); everything else changes nothing. True when stored.
    bool setObjectValue(const QString &text, const QString &column, int row);

    // The model seen by the table view.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // Every cell shows its row's text again.
    void reloadData();

private:
    int shownRows_ = numberOfRowsInTableView();  // the rows the view knows of
};
