// The picture views, and a window with controls in their default look
// (saved as a screenshot beside the test).
#include "WindowsFixture.h"

#include "VRXCustomComponent.h"
#include "VRXVideoView.h"
#include "VRXWindow.h"

#include <QStandardItemModel>

namespace {


using ViewsTest = WindowsTest;

// One flat colour lets a single sampled pixel tell whether the picture or the background behind it
// was drawn.
QImage solid(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST_F(ViewsTest, ImageViewFillsItsBackgroundAndStretchesItsImage)
{
    // The view is never shown: grab() renders it offscreen, and (30, 20) is the middle of its 60 x
    // 40 area.
    VRXImageV view(QRect(0, 0, 60, 40));
    EXPECT_EQ(view.backColor(), QColor(Qt::black));
    EXPECT_EQ(view.grab().toImage().pixelColor(30, 20), QColor(Qt::black));
    view.setImage(solid(kRed, {6, 4}));
    const QImage picture = view.grab().toImage();
    // The 6 x 4 picture has to grow tenfold both ways to reach these points near opposite corners.
    // Drawn at its own size in the top left corner, it would colour (1, 1) but leave (58, 38)
    // black.
    EXPECT_EQ(picture.pixelColor(1, 1), kRed);
    EXPECT_EQ(picture.pixelColor(58, 38), kRed);
    view.setFlipped(true);
    EXPECT_TRUE(view.flipped());
    EXPECT_EQ(view.grab().toImage().pixelColor(30, 20), kRed) << "drawn upright either way";
}

TEST_F(ViewsTest, PlayingVideoViewShowsOnlyItsBackground)
{
    VRXVideoView view(QRect(0, 0, 60, 40));
    view.setBackColor(kBlue);
    // The picture is exactly as large as the view and so hides the whole background. Blue at the
    // centre can then mean just one thing, that the picture was left out.
    view.setImage(solid(kRed, {60, 40}));
    EXPECT_FALSE(view.isPlay());
    EXPECT_EQ(view.grab().toImage().pixelColor(30, 20), kRed);
    view.setIsPlay(true);
    EXPECT_EQ(view.grab().toImage().pixelColor(30, 20), kBlue);
    // The picture is not set again here, so its return shows that the view kept it while playing.
    view.setIsPlay(false);
    EXPECT_EQ(view.grab().toImage().pixelColor(30, 20), kRed);
}

// Qt passes a mouse press that a widget ignores on to its parent, so a parent count of zero after
// a click on the child shows that the child accepted the press.
TEST_F(ViewsTest, ImageViewSwallowsClicks)
{
    struct Parent : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } parent;
    parent.resize(100, 100);
    // The parent, which lives on the stack, owns the view and deletes it at the end of the test.
    auto *view = new VRXImageV(QRect(10, 10, 40, 40), &parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 0);
    // The view covers 10 to 49 both ways, so (80, 80) hits the parent itself. This shows that its
    // counter works, and that the zero above was not for want of counting.
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(80, 80));
    EXPECT_EQ(parent.presses, 1);
}

TEST_F(ViewsTest, WindowWithControlsInTheirDefaultLook)
{
    VRXWindow window;
    window.setName("converter");
    window.setWindowTitle("Convert");
    window.setContentGeometry(QRect(200, 200, 520, 330));
    QWidget *content = window.contentView();

    auto *video = new VRXTabButton("Video", content);
    video->setGeometry(16, 12, 90, 26);
    video->setChecked(true);
    auto *audio = new VRXTabButton("Audio", content);
    audio->setGeometry(108, 12, 90, 26);

    auto table = std::make_shared<InfoTable>();
    for (const char *label : {"MPEG-4 AVC", "WebM", "FLV"})
        table->addInfo(std::make_shared<ComboboxItemInfo>(label, QString(label)));
    // The name "profileBox" links the table to the combo box: the table must be registered, and
    // the box named, before reloadData() looks for the rows.
    UIInfoDB::getInstance().addTable("profileBox", table);
    auto *profile = new VRXVirtualComboBox(content);
    profile->setName("profileBox");
    profile->reloadData();
    profile->selectItemAtIndex(0);
    profile->setGeometry(16, 52, 220, 26);

    auto *output = new VRXTextField(content);
    output->setText("/home/user/Videos/CutDesk");
    output->setGeometry(16, 90, 250, 26);
    auto *browse = new VRXTextButton("Browse...", content);
    browse->setGeometry(274, 90, 80, 26);

    auto *merge = new VRXCheckBox("Merge into one file", content);
    merge->setGeometry(16, 128, 200, 22);
    merge->setChecked(true);
    auto *quality = new VRXRadioGroup({"Draft", "Final"}, content);
    quality->setGeometry(240, 124, 110, 48);
    quality->selectCellAtIndex(1);

    auto *volume = new VRXCustomSlider(content);
    volume->setGeometry(16, 180, 220, 20);
    volume->setMaxValue(100);
    volume->setDoubleValue(65);
    auto *part = new VRXImageStepper(content);
    part->setGeometry(250, 176, 16, 28);
    auto *progress = new VRXCustomProgress(content);
    progress->setGeometry(16, 214, 300, 8);
    progress->setValue(40);

    auto *list = VRXScrollView::withTable(content);
    list->setGeometry(370, 12, 134, 210);
    // The list owns the model through its parent argument, because a Qt view does not take
    // ownership of a model given to it.
    auto *model = new QStandardItemModel(0, 1, list);
    model->setHorizontalHeaderLabels({"Files"});
    for (int i = 1; i <= 12; ++i)
        model->appendRow(new QStandardItem(QString("clip%1.mp4").arg(i)));
    list->tableView()->setModel(model);
    list->tableView()->setHeaderHeight(22);
    // Rows count from 0, so this selects "clip2.mp4".
    list->tableView()->selectRow(1);

    auto *describe = new VRXDescriptionButton("HD 1080p", "1920 x 1080, 8 Mbit/s", content);
    describe->setGeometry(16, 236, 220, 44);
    auto *cancel = new VRXButton(content);
    cancel->setTitle("Cancel");
    cancel->setGeometry(320, 290, 90, 26);
    auto *convert = new VRXTextButton("Convert", content);
    convert->setGeometry(416, 290, 90, 26);
    convert->setSelect(true);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage picture = window.grab().toImage();
    // CUTDESK_SCREENSHOT_DIR must be defined as a string literal, since it is joined to the file
    // name at compile time. The folder has to exist already: QImage::save() creates none.
    const QString path = QStringLiteral(CUTDESK_SCREENSHOT_DIR "/skinned-window-default.png");
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    // The content is 330 high and the title bar adds 22 above it, which makes 352. The picture is
    // measured in device pixels, so the expected size holds at a scale factor of 1.
    EXPECT_EQ(picture.size(), QSize(520, 352));
    // The outermost corner pixel stays unpainted; a window with an opaque background would have
    // alpha 255 here.
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
}

}  // namespace
