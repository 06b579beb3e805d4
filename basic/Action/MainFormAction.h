#pragma once
// Adds files to the Basic editor's job model after probing each one through
// the converter, and empties the model. The main window makes one for each
// use and releases it afterwards; the delegate hears of every new node
// before it joins the tree (it gives the node its output settings). Main
// thread.
#include "NodeInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

class VRXSampleOutlineView;

class MainFormActionDelegate {
public:
    virtual ~MainFormActionDelegate() = default;
    virtual void mainFormDidAddNewNode(const NodeInfoPtr &) {}
    // removeOneFile took the last row: nothing is left to play.
    virtual void mainFormDidRemoveLastFile() {}
    // removeOneFile moved the selection: the edit panels follow it.
    virtual void mainFormDidChangeSelection() {}
};

class MainFormAction {
public:
    MainFormActionDelegate *delegate() const { return delegate_; }
    void setDelegate(MainFormActionDelegate *delegate) { delegate_ = delegate; }

    // One file node per file the probe accepts as something to convert,
    // appended to the root (made when the tree has none); the others are
    // named in one alert, under which the known reasons stand one a line.
    // The tree view is not reloaded here.
    void addFile(const QList<QUrl> &files);
    // Removes every node, root included, and reloads the view.
    void clearAllFile(VRXSampleOutlineView *view);
    // Removes the root's child at `row` (nothing outside the rows), reloads
    // the view and selects the row now at that index, or the one before
    // when the last row went; then tells the delegate, when no row is left,
    // mainFormDidRemoveLastFile, and in any case mainFormDidChangeSelection.
    void removeOneFile(int row, VRXSampleOutlineView *view);

    // The thumbnail path handed to the probe: the images folder, the source's
    // full path without its extension and the time in UTC+8 as
    // "yyyyMMddHHmmss", then ".bmp".
    static QString thumbnailPath(const QString &imagesFolder, const QString &sourcePath, const QDateTime &now);
    // The alert's text for `count` rejected files named in `names` (each
    // followed by a line break); empty for none.
    static QString rejectionText(int count, const QString &names);
    // Why a file the probe read is still refused, or empty when it is
    // accepted: a still picture (a picture, no sound, a length of at most
    // one picture) or a file of no length has nothing to convert into a
    // video; the converter would make a picture's worth of video or nothing.
    static QString refusalReason(const reelshift::DECODER_INFO &record, const QString &fileName);

private:
    MainFormActionDelegate *delegate_ = nullptr;  // not owned
};
