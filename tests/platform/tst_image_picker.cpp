// The photo picker: a file dialog over the photo library (a temporary Pictures folder here, with
// Qt's own dialog so the test can choose), the centred square of the editing step, cancel.

#include "AppPaths.h"
#include "ImagePickerController.h"
#include "Scheduler.h"
#include "ViewTestHelpers.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PickRecorder : public QObject, public ImagePickerControllerDelegate
{
public:
    // Records what was picked and, with dismissOnPick set, dismisses the picker from inside the
    // pick callback, as a host would. The test can then check that the dialog is gone at once and
    // that the dismiss completion runs only when the clock advances.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *picker,
                                                            const ImagePickerInfo &info) override
    {
        // The info is stored by value, so the tests can read it after the picker has dismissed and
        // dropped its dialog.
        picks << info;
        if (dismissOnPick)
            picker->dismiss([this] { ++dismissed; });
    }
    // Every path that ends without a picture comes here. A rejected dialog and a file that does
    // not load as an image each count exactly one cancel.
    void imagePickerControllerDidCancel(ImagePickerController *) override { ++cancels; }
    QList<ImagePickerInfo> picks;
    int cancels = 0;
    int dismissed = 0;
    // When false, the pick is recorded but the picker is left presented.
    bool dismissOnPick = true;
};

// A picture whose left, middle and right thirds (or top, middle and bottom) differ.
QImage banded(const QSize &size)
{
    // RGB32 has no alpha channel, so an exact image comparison of the edited picture sees only the
    // painted colours.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const bool wide = size.width() >= size.height();
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        // Each band starts at a third of the length and is one pixel longer than a third, which
        // covers the remainder. For a width of 100, the bands start at 0, 33 and 66 and are 34
        // wide, so the last one reaches 100. For 300x200, a centred 200x200 cut spans x 50 to 250:
        // part red, all green, part blue. A cut shifted off centre would therefore compare
        // unequal.
        const QRect band = wide ? QRect(size.width() * i / 3, 0, size.width() / 3 + 1, size.height())
                                : QRect(0, size.height() * i / 3, size.width(), size.height() / 3 + 1);
        p.fillRect(band, colours[i]);
    }
    return image;
}

} // namespace

// init builds a fresh window, clock, picker and recorder for every test function. The Pictures
// folder and its three files are made once and shared.
class ImagePickerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noCameraHere();
    void pickGivesTheCentredSquare_data();
    void pickGivesTheCentredSquare();
    void cancelAndUnreadableFilesPickNothing_data();
    void cancelAndUnreadableFilesPickNothing();
    void goneDelegateHearsNothing();

private:
    // Chooses the file in the open dialog as a user would, by name.
    void choose(const QString &name);

    QTemporaryDir pictures;
    std::unique_ptr<ViewTest::TestWindow> window;
    // Advancing this clock is what runs the dismiss completion that the delegate asked for.
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<ImagePickerController> picker;
    std::unique_ptr<PickRecorder> recorder;
};

void ImagePickerTest::initTestCase()
{
    QVERIFY(pictures.isValid());
    AppPaths::setPictures(pictures.path());
    // With Qt's own dialog, the dialog is a widget tree holding a QDialogButtonBox, which choose()
    // can find and click.
    ImagePickerController::setUseNativeDialog(false);
    QVERIFY(banded({300, 200}).save(pictures.filePath(u"wide.png"_s)));
    // The ".jpg" name over PNG bytes means the picture must be recognised by its contents, not by
    // its extension.
    QVERIFY(banded({120, 360}).save(pictures.filePath(u"tall.jpg"_s), "PNG")); // PNG bytes, ".jpg" name
    QFile notPicture(pictures.filePath(u"notes.png"_s));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    // The file is closed when notPicture goes out of scope at the end of the function.
    notPicture.write("not a picture");
}

void ImagePickerTest::init()
{
    window = std::make_unique<ViewTest::TestWindow>();
    clock = std::make_unique<TestClock>();
    picker = std::make_unique<ImagePickerController>();
    recorder = std::make_unique<PickRecorder>();
    picker->setDelegate(recorder.get());
    picker->allowsEditing = true;
}

// The picker is released while its delegate still exists. The window goes last, because the dialog
// is parented to it.
void ImagePickerTest::cleanup()
{
    picker.reset();
    recorder.reset();
    clock.reset();
    window.reset();
}

// Clicking the Open button drives the dialog's own accept path, the one a user's click takes.
// Calling accept() directly would bypass that path.
void ImagePickerTest::choose(const QString &name)
{
    QFileDialog *dialog = picker->dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->selectFile(pictures.filePath(name));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Open));
    buttons->button(QDialogButtonBox::Open)->click();
}

void ImagePickerTest::noCameraHere()
{
    using Source = ImagePickerController::SourceType;
    QVERIFY(!ImagePickerController::isSourceTypeAvailable(Source::Camera));
    QVERIFY(ImagePickerController::availableMediaTypesForSourceType(Source::Camera).isEmpty());
    QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    // Asked for the camera, the picker keeps the library, and shows it.
    picker->setSourceType(Source::Camera);
    QCOMPARE(picker->sourceType(), Source::PhotoLibrary);
    QVERIFY(picker->presentIn(window->get()));
    QVERIFY(picker->isPresented());
    // Both sides are canonicalised so that a temporary path reached through a symbolic link still
    // compares equal.
    QCOMPARE(QDir(picker->dialog()->directory()).canonicalPath(), QDir(pictures.path()).canonicalPath());
    QCOMPARE(picker->dialog()->parentWidget(), window->get());
}

void ImagePickerTest::pickGivesTheCentredSquare_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QRect>("cut"); // of the original; empty: no edited picture
    // The square side is the shorter edge, centred on the longer one. For 300x200: side 200, x =
    // (300 - 200) / 2 = 50. For 120x360: side 120, y = (360 - 120) / 2 = 120.
    QTest::newRow("wide, edited") << u"wide.png"_s << true << QSize(300, 200) << QRect(50, 0, 200, 200);
    QTest::newRow("tall PNG named .jpg, edited") << u"tall.jpg"_s << true << QSize(120, 360) << QRect(0, 120, 120, 120);
    QTest::newRow("wide, no editing") << u"wide.png"_s << false << QSize(300, 200) << QRect();
}

void ImagePickerTest::pickGivesTheCentredSquare()
{
    QFETCH(QString, file);
    QFETCH(bool, editing);
    QFETCH(QSize, original);
    QFETCH(QRect, cut);
    picker->allowsEditing = editing;
    QVERIFY(picker->presentIn(window->get()));
    choose(file);

    QCOMPARE(recorder->picks.size(), 1);
    const ImagePickerInfo info = recorder->picks.first();
    QCOMPARE(info.path, pictures.filePath(file));
    QCOMPARE(info.originalImage.size(), original);
    // A default QRect is empty, which marks the row without editing, where no edited image may be
    // delivered.
    if (cut.isEmpty())
        QVERIFY(info.editedImage.isNull());
    else
        QCOMPARE(info.editedImage, info.originalImage.copy(cut));
    // Dismissed by the delegate: gone now, its completion on a later turn.
    QVERIFY(!picker->dialog());
    QVERIFY(!picker->isPresented());
    QCOMPARE(recorder->dismissed, 0);
    clock->advance(0.01);
    QCOMPARE(recorder->dismissed, 1);
    // A completed pick never also reports a cancel.
    QCOMPARE(recorder->cancels, 0);
}

void ImagePickerTest::cancelAndUnreadableFilesPickNothing_data()
{
    QTest::addColumn<QString>("file"); // empty: the dialog is cancelled
    QTest::newRow("cancel") << QString();
    QTest::newRow("not a picture") << u"notes.png"_s;
}

void ImagePickerTest::cancelAndUnreadableFilesPickNothing()
{
    QFETCH(QString, file);
    QVERIFY(picker->presentIn(window->get()));
    if (file.isEmpty())
        picker->dialog()->reject();
    else
        choose(file);
    // The unreadable file is reported as a cancel rather than as a pick with a null image.
    QCOMPARE(recorder->cancels, 1);
    QVERIFY(recorder->picks.isEmpty());
}

// The recorder is destroyed while the dialog is open. Choosing a file must then complete without
// any call reaching the destroyed delegate.
void ImagePickerTest::goneDelegateHearsNothing()
{
    QVERIFY(picker->presentIn(window->get()));
    QPointer<QFileDialog> dialog = picker->dialog();
    recorder.reset();
    choose(u"wide.png"_s);
    // And a picker that goes takes its dialog with it.
    QVERIFY(picker->presentIn(window->get()));
    dialog = picker->dialog();
    picker.reset();
    // This flushes deferred deletions, so a dialog released through deleteLater is gone before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
}

QTEST_MAIN(ImagePickerTest)
#include "tst_image_picker.moc"
