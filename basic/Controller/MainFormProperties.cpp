// MainFormController: the properties table in the side drawer, its rows
// built once and shown through their data source.
#include "MainFormController.h"

#include "KstMainWindow.h"
#include "PropertiesTableViewController.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"

#include <QHeaderView>

void MainFormController::setupPropertiesTable()
{
    PropertiesTableViewController::initPropertiesTableView();
    VRXTableView *table = w_->tblvProperties;
    // The table keeps its data source for as long as it lives.
    auto *source = new PropertiesTableViewController(table);
    table->setModel(source);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    source->reloadData();
}

void MainFormController::refreshPropertiesTable()
{
    UIAction::refreshPropertiesFromComponent();
    PropertiesTableViewController::reloadPropertiesTable();
}
