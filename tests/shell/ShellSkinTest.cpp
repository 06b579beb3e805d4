// The main window as the default skin dresses it: every named control framed
// by its entry inside the window, the controls hidden at start, the fade
// choices, a change of skin that keeps the open panels, and a picture of the
// window (winMain.png in the test's build folder).
#include "ShellFixture.h"

#include "ImageItemView.h"
#include "LoadSkinAction.h"
#include "MainFormAction.h"
#include "MainWindowNames.h"
#include "PictureChecks.h"
#include "MediaValueObjects.h"
#include "NotificationCenter.h"
#include "UISkinAction.h"
#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCustomComponent.h"
#include "VRXCustomSlider.h"
#include "VRXImageView.h"
#include "VRXCheckBox.h"
#include "VRXRadioGroup.h"
#include "VRXScrollView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXViewListInfo.h"
#include "VRXWindow.h"
#include "vrxSkinXmlRead.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QAbstractScrollArea>

namespace {

using ShellSkinTest = ShellFixture;

// The window's controls that bear one of the 113 names (the window and the
// menu items aside).
QList<std::pair<QString, QWidget *>> namedControls(const MainWindow &w)
{
    QList<std::pair<QString, QWidget *>> controls;
    for (const auto &[name, outlet] : mainwindownames::kComponentNames) {
        auto *widget = qobject_cast<QWidget *>(w.outlet(QString::fromLatin1(outlet)));
        if (widget && widget != w.window)
            controls.append({QString::fromLatin1(name), widget});
    }
    return controls;
}

void postSkinChange(const QString &formName)
{
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(kVRXSkinChangeNotification, formName));
}

// A control's frame in the window's content.
QRect frameInContent(const MainWindow &w, QWidget *control)
{
    return QRect(control->mapTo(w.window->contentView(), QPoint(0, 0)), control->size());
}

TEST_F(ShellSkinTest, EveryNamedControlTakesItsEntrysFrameInsideTheWindow)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const SkinFormInfoPtr form = UISkinAction::currentForm(MainController::kFormName);
    ASSERT_NE(form, nullptr);
    const SkinComponentInfoPtr own = form->getComponentInfoByComponentName(MainController::kFormName);
    ASSERT_NE(own, nullptr);
    const QRect content(QPoint(0, 0), w.window->contentView()->size());
    EXPECT_EQ(content.size(), LoadSkinAction::frameOf(own->componentRect()).size());

    const QList<std::pair<QString, QWidget *>> controls = namedControls(w);
    EXPECT_EQ(controls.size(), 109);  // 113 names less the window and three menu items
    for (const auto &[name, control] : controls) {
        EXPECT_EQ(vrxComponentName(control), name);
        const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        const QRect frame = LoadSkinAction::frameOf(entry->componentRect());
        EXPECT_TRUE(content.contains(frame)) << name.toStdString();
        EXPECT_EQ(frameInContent(w, control), frame) << name.toStdString();
    }
    // Buttons draw their skin's images; sliders their knob and track.
    for (VRXButton *b : {w.playButton, w.stopButton, w.videosButton, w.zoomInButton, w.settingVideoButton,
                         w.resetAudioButton, w.textLeftButton2, w.cropVerticalButton})
        EXPECT_FALSE(b->getNormalImage().isNull()) << b->objectName().toStdString();
}

TEST_F(ShellSkinTest, HidesTheEditModesControlsAndThePanelsNotShownAtStart)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    // The twenty the set-up hides, and the panels the skin hides.
    const QList<QWidget *> hidden = editModeControls(w) + QList<QWidget *>{
        w.cropBox, w.videoTransitionScrollView, w.backView1};
    for (QWidget *widget : hidden)
        EXPECT_TRUE(widget->isHidden()) << widget->objectName().toStdString();
    // The effect panel's lists go with their hidden panel.
    EXPECT_TRUE(w.effectBox->isHidden());
    for (QWidget *widget : {static_cast<QWidget *>(w.scrollView1), static_cast<QWidget *>(w.scrollView2)}) {
        EXPECT_TRUE(w.effectBox->isAncestorOf(widget));
        EXPECT_FALSE(widget->isVisible());
    }
    for (const auto &[name, widget] : namedControls(w)) {
        if (!hidden.contains(widget) && !hidden.contains(widget->parentWidget())) {
            EXPECT_FALSE(widget->isHidden()) << widget->objectName().toStdString();
        }
    }
}

// Edit mode shows the preview-mode and edit-mode buttons together; each of
// the timeline's tools it shows must be reachable by the pointer, so none
// may lie over another (the edit-mode button once covered the preview one).
TEST_F(ShellSkinTest, TheToolsEditModeShowsNeverCoverEachOther)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    c.gotoEditModel();
    const QList<QWidget *> tools{w.timeAxisButton, w.videoTransitionButton, w.previewButton, w.editModeButton,
                                 w.undoButton,     w.recoverButton,         w.deleteItemViewButton,
                                 w.cutButton1,     w.saveButton,            w.audioCheckView,
                                 w.audioCheckView2};
    QList<QWidget *> shown;
    for (QWidget *tool : tools)
        if (!tool->isHidden())
            shown << tool;
    EXPECT_TRUE(shown.contains(w.previewButton));
    EXPECT_TRUE(shown.contains(w.editModeButton));
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(frameInContent(w, shown[i]).intersects(frameInContent(w, shown[j])))
                << shown[i]->objectName().toStdString() << " covers " << shown[j]->objectName().toStdString();
}

TEST_F(ShellSkinTest, EachFadeOffersNoFadeAndAFade)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    for (VRXRadioGroup *radio : {w.fadeInRadio, w.fadeOutRadio}) {
        ASSERT_EQ(radio->numberOfCells(), 2);
        EXPECT_EQ(radio->cellAtIndex(0)->text(), "Off");
        EXPECT_EQ(radio->cellAtIndex(1)->text(), "On");
    }
    auto audio = std::make_shared<AudioInfo>();
    audio->fadeInRadio = 1;
    audio->fadeInValue = 3;
    c.initAudioInfo(audio);
    EXPECT_EQ(w.fadeInRadio->selectedIndex(), 1);
    EXPECT_TRUE(w.fadeInSlider->isEnabled());
    EXPECT_EQ(w.fadeOutRadio->selectedIndex(), 0);
    EXPECT_FALSE(w.fadeOutSlider->isEnabled());
}

TEST_F(ShellSkinTest, ASkinChangeFramesTheControlsAgainAndKeepsTheOpenPanels)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const QRect play = w.playButton->geometry();
    const QRect volume = w.volumeSlider->geometry();
    w.playButton->move(0, 0);
    w.volumeSlider->move(0, 0);
    w.scrollView->hide();
    w.audioBox->show();
    postSkinChange(MainController::kFormName);
    EXPECT_EQ(w.playButton->geometry(), play);
    EXPECT_EQ(w.volumeSlider->geometry(), volume);
    EXPECT_FALSE(w.audioBox->isHidden());
    EXPECT_TRUE(w.scrollView->isHidden());
    EXPECT_TRUE(w.cropBox->isHidden());
    EXPECT_TRUE(w.pauseButton->isHidden());
    // Another form's change leaves the main window alone.
    w.playButton->move(0, 0);
    postSkinChange(QStringLiteral("winAbout"));
    EXPECT_EQ(w.playButton->pos(), QPoint(0, 0));
}

// A picture of the window at start and with each property box over the lists.
TEST_F(ShellSkinTest, DressedWindowPictures)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.window->show();
    const QString folder = QStringLiteral(CUTDESK_SCREENSHOT_DIR);
    const QImage start = w.window->grab().toImage();
    ASSERT_FALSE(start.isNull());
    for (QWidget *control : std::initializer_list<QWidget *>{w.playButton, w.stopButton, w.videosButton,
                                                             w.audioButton, w.textsButton, w.timeAxisButton,
                                                             w.zoomInButton, w.scrollView})
        EXPECT_TRUE(testsupport::ShowsSomethingAt(start, w.window, control)) << control->objectName().toStdString();
    EXPECT_TRUE(start.save(QDir(folder).filePath("winMain.png")));
    const std::pair<VRXBox *, const char *> boxes[] = {
        {w.videoABox, "winMain-colour.png"}, {w.audioBox, "winMain-audio.png"},
        {w.transitionBox, "winMain-transition.png"}, {w.textBox, "winMain-caption.png"},
        {w.effectBox, "winMain-effect.png"}, {w.cropBox, "winMain-crop.png"}};
    w.scrollView->hide();
    for (const auto &[box, file] : boxes) {
        SCOPED_TRACE(file);
        box->show();
        box->raise();
        const QImage picture = w.window->grab().toImage();
        // The box shows over the lists: its place holds its own drawing.
        EXPECT_TRUE(testsupport::ShowsSomethingAt(picture, w.window, box));
        const QRect place = testsupport::PlaceIn(w.window, box);
        EXPECT_NE(picture.copy(place), start.copy(place));
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(file))));
        box->hide();
    }
}

// The effects kind shows the effect templates and, below them, the clip's
// effects inside the effect panel (effect-panel.png).
TEST_F(ShellSkinTest, TheEffectPanelShowsTheTemplatesAndTheClipsEffects)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.window->show();
    MainFormAction::settingEffectButtonClick();
    ASSERT_TRUE(w.effectBox->isVisible());
    for (VRXScrollView *list : {w.scrollView1, w.scrollView2}) {
        SCOPED_TRACE(vrxComponentName(list).toStdString());
        EXPECT_TRUE(w.effectBox->isAncestorOf(list));
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(QRect(QPoint(0, 0), w.effectBox->size()).contains(list->geometry()));
    }
    EXPECT_LE(w.scrollView1->geometry().bottom(), w.scrollView2->geometry().top());
    EXPECT_LE(w.scrollView2->geometry().bottom(), w.addEffectButton->geometry().top());
    EXPECT_TRUE(w.window->grab().toImage().save(
        QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR)).filePath("effect-panel.png")));
    // Other panels hide them with the effect panel.
    MainFormAction::videosButtonClick();
    EXPECT_FALSE(w.scrollView1->isVisible());
    EXPECT_FALSE(w.scrollView2->isVisible());
}

// Tabs, settings kinds and mode buttons show the skin's third state (pressed
// or selected) while selected, in place of a checked look of their own; the
// pairs are pictured side by side (selected-faces.png).
TEST_F(ShellSkinTest, SelectedButtonsDrawTheSkinsSelectedFace)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.window->show();
    const QList<VRXButton *> buttons = {w.videosButton,       w.imagesButton,       w.audioButton,
                                        w.transitionButton,   w.textsButton,        w.settingsButton,
                                        w.settingVideoButton, w.settingAudioButton, w.settingCropButton,
                                        w.settingEffectButton, w.previewButton,     w.editModeButton,
                                        w.timeAxisButton,     w.videoTransitionButton};
    QImage sheet(2 * 100, int(buttons.size()) * 34, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    int row = 0;
    for (VRXButton *button : buttons) {
        SCOPED_TRACE(vrxComponentName(button).toStdString());
        button->setEnabled(true);
        ASSERT_FALSE(button->getNormalImage().isNull());
        ASSERT_FALSE(button->getAlternateImage().isNull());
        EXPECT_NE(button->getAlternateImage(), button->getNormalImage());
        MainFormAction::setSelected(button, false);
        ASSERT_EQ(button->visualState(), VRXButtonBase::State::Normal);
        const QImage normal = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        MainFormAction::setSelected(button, true);
        ASSERT_EQ(button->visualState(), VRXButtonBase::State::Selected);
        EXPECT_EQ(button->currentImage(), button->getAlternateImage());
        const QImage selected = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_NE(normal, selected);
        // The selected face is the skin's picture, pixel for pixel at the centre.
        const QImage face = button->getAlternateImage().convertToFormat(QImage::Format_ARGB32);
        if (face.size() == selected.size()) {
            const QPoint centre(face.width() / 2, face.height() / 2);
            EXPECT_EQ(selected.pixel(centre), face.pixel(centre));
        }
        painter.drawImage(4, row * 34 + 2, normal);
        painter.drawImage(104, row * 34 + 2, selected);
        ++row;
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR)).filePath("selected-faces.png")));
}

// The buttons that carry words take them from the language sheet, drawn in
// their image; no title of the code's is painted over it.
TEST_F(ShellSkinTest, WordedButtonsTakeTheirWordsFromTheLanguageSheet)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const SkinFormInfoPtr form = UISkinAction::currentForm(MainController::kFormName);
    ASSERT_NE(form, nullptr);
    for (VRXButton *button : {w.settingVideoButton, w.settingAudioButton, w.settingCropButton, w.settingEffectButton,
                              w.resetVideoButton, w.resetAudioButton, w.addEffectButton, w.removeAllEffectButton,
                              w.textFontButton}) {
        const QString name = vrxComponentName(button);
        SCOPED_TRACE(name.toStdString());
        const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->imagetype(), 2);
        EXPECT_FALSE(button->getNormalImage().isNull());
        EXPECT_EQ(button->imagePosition(), VRXButtonBase::ImageOnly);
    }
}

// The preferences sheet dressed by its own form: every control framed by its
// entry (the input folder's button under its name ending in a blank), the
// buttons with their images, and its picture.
TEST_F(ShellSkinTest, ThePreferencesSheetTakesItsForm)
{
    MainController &c = start();
    c.outlets().window->show();
    c.openPreferences();
    const PreferenceWindow &f = c.perfController()->fields();
    const SkinFormInfoPtr form = UISkinAction::currentForm(QStringLiteral("winCurrPrewin"));
    ASSERT_NE(form, nullptr);
    const QList<QWidget *> controls = {f.bgimageView, f.outPutPathLab, f.outPutPathText, f.outPutPathBtn,
                                       f.downPathlab, f.downPathText,  f.downPathBtn,    f.autoCheckBox,
                                       f.okButton,    f.cancelButton};
    const QRect content(QPoint(0, 0), f.currPrewin->contentView()->size());
    EXPECT_EQ(content.size(), QSize(480, 200));
    for (QWidget *control : controls) {
        const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName(vrxComponentName(control));
        ASSERT_NE(entry, nullptr) << vrxComponentName(control).toStdString();
        const QRect frame = LoadSkinAction::frameOf(entry->componentRect());
        EXPECT_TRUE(content.contains(frame)) << vrxComponentName(control).toStdString();
        EXPECT_EQ(control->geometry(), frame) << vrxComponentName(control).toStdString();
    }
    for (VRXTextButton *b : {f.outPutPathBtn, f.downPathBtn, f.okButton, f.cancelButton})
        EXPECT_FALSE(b->getNormalImage().isNull()) << b->objectName().toStdString();
    EXPECT_TRUE(f.currPrewin->grab().toImage().save(
        QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR)).filePath("winCurrPrewin.png")));
    c.perfController()->cancelBtnClick();
}

}  // namespace

namespace {

// The caption panel's style list as the editor shows it, with the shipped
// caption catalogue: every cell whole in the list's visible height (above
// the scroll bar), every thumbnail inside its cell with the cell's frame
// around it, in the thumbnails' own proportions (96 x 72). The picture of
// the list is saved as caption-styles.png.
TEST_F(ShellSkinTest, CaptionStyleCellsHoldTheirWholeThumbnails)
{
    ASSERT_TRUE(QFile::link(QStringLiteral(CUTDESK_PRO_APP_IMAGES "/Template"), resources_ + "/Template"));
    MainController::setCatalogueReader([] {
        return TemplateCatalogues{{}, {}, MainFormAction::getTextTemplate()};
    });
    const auto noCatalogues = qScopeGuard([] { MainController::setCatalogueReader({}); });
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.window->show();
    w.scrollView->hide();
    w.textBox->show();
    w.textBox->raise();
    QCoreApplication::processEvents();

    auto *area = qobject_cast<QAbstractScrollArea *>(w.textScrollView2->findChild<QAbstractScrollArea *>());
    ASSERT_NE(area, nullptr);
    const QWidget *viewport = area->viewport();
    const QList<ImageItemView *> cells = w.textScrollView2->findChildren<ImageItemView *>();
    ASSERT_EQ(cells.size(), 14);
    const std::shared_ptr<VRXViewListInfo> info = cells.first()->viewListInfo();
    ASSERT_TRUE(info);
    const QRectF picture = VRXViewListInfo::rectOf(info->imageItemViewFrame);
    constexpr double kFrameMargin = 2;  // points of the cell's frame left around its thumbnail
    for (const ImageItemView *cell : cells) {
        SCOPED_TRACE(cell->x());
        const QRect inViewport(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
        EXPECT_GE(inViewport.top(), 0);
        EXPECT_LE(inViewport.top() + inViewport.height(), viewport->height()) << "the cell is cut at the bottom";
        EXPECT_LE(cell->geometry().bottom() + 1, cell->parentWidget()->height()) << "the cell is cut by its list";
        EXPECT_GE(picture.left(), kFrameMargin);
        EXPECT_GE(picture.top(), kFrameMargin);
        EXPECT_LE(picture.right(), cell->width() - kFrameMargin) << "the thumbnail runs over the cell's frame";
        EXPECT_LE(picture.bottom(), cell->height() - kFrameMargin) << "the thumbnail runs over the cell's frame";
    }
    EXPECT_NEAR(picture.width() / picture.height(), 96.0 / 72.0, 0.05) << "the thumbnails are distorted";

    const QImage shot = w.window->grab().toImage();
    const QRect place = testsupport::PlaceIn(w.window, w.textScrollView2);
    EXPECT_TRUE(shot.copy(place.adjusted(-8, -8, 8, 8))
                    .save(QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR)).filePath("caption-styles.png")));
}

}  // namespace
