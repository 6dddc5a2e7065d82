/*
 * Lets the user pick one picture from disk through a window-modal file dialog that stands in for a
 * photo library; the camera is never offered. presentIn opens the dialog over the view's window,
 * or the key window. A chosen file is read by its content and handed to the delegate, with a
 * centred square crop when editing is allowed. A rejected dialog or an unreadable file reports a
 * cancel. Only one dialog is held at a time: presenting again, dismissing or destroying the
 * controller closes the earlier one.
 */
#include "ImagePickerController.h"

#include "AppPaths.h"
#include "Scheduler.h"
#include "UiLog.h"
#include "Window.h"

#include <QFileDialog>
#include <QImageReader>

namespace {

// Shared by every controller and set through setUseNativeDialog; the native dialog is the default.
bool &useNative()
{
    static bool native = true;
    return native;
}

} // namespace

ImagePickerController::ImagePickerController(QObject *parent)
    : QObject(parent)
{}

ImagePickerController::~ImagePickerController()
{
    closeDialog();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type)
{
    return type != SourceType::Camera;
}

QStringList ImagePickerController::availableMediaTypesForSourceType(SourceType type)
{
    return isSourceTypeAvailable(type) ? QStringList{QStringLiteral("public.image")} : QStringList{};
}

void ImagePickerController::setSourceType(SourceType type)
{
    // Only Camera is unavailable; asking for it leaves the current source as it was.
    if (!isSourceTypeAvailable(type)) {
        qCInfo(lcUi) << "image picker: no such source here; the photo library serves";
        return;
    }
    m_sourceType = type;
}

void ImagePickerController::setUseNativeDialog(bool native)
{
    useNative() = native;
}

bool ImagePickerController::presentIn(QWidget *view)
{
    QWidget *host = view ? view->window() : nullptr;
    if (!host)
        host = Application::shared().keyWindow();
    if (!host)
        return false;
    // Closes the dialog of any earlier presentation before the new one is made.
    closeDialog();
    auto *dialog = new QFileDialog(host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !useNative());
    // The filter has one "*.suffix" pattern for each format the image reader can decode.
    QStringList patterns;
    for (const QByteArray &suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    dialog->setNameFilter(QStringLiteral("Images (%1)").arg(patterns.join(u' ')));
    const QString library = AppPaths::pictures();
    if (!library.isEmpty())
        dialog->setDirectory(library);
    connect(dialog, &QFileDialog::fileSelected, this, &ImagePickerController::picked);
    connect(dialog, &QDialog::rejected, this, &ImagePickerController::cancelled);
    m_dialog = dialog;
    m_presented = true;
    dialog->open();
    return true;
}

void ImagePickerController::picked(const QString &path)
{
    QImage original;
    QImageReader reader(path);
    // The content decides, not the name: a ".jpg" may hold a PNG.
    reader.setDecideFormatFromContent(true);
    // Applies the file's orientation data, so the picture stands the way it was taken.
    reader.setAutoTransform(true);
    if (!reader.read(&original)) {
        qCWarning(lcUi) << "image picker: not a picture:" << reader.errorString();
        // An unreadable file reaches the delegate as a cancel.
        cancelled();
        return;
    }
    ImagePickerInfo info;
    info.originalImage = original;
    info.editedImage = allowsEditing ? centredSquare(original) : QImage();
    info.path = path;
    if (auto *d = m_delegate.get())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
}

void ImagePickerController::cancelled()
{
    if (auto *d = m_delegate.get())
        d->imagePickerControllerDidCancel(this);
}

void ImagePickerController::dismiss(std::function<void()> completion)
{
    closeDialog();
    m_presented = false;
    // The completion runs on a later turn of the event loop, with this controller as its context.
    if (completion)
        Scheduler::after(0, this, std::move(completion));
}

void ImagePickerController::closeDialog()
{
    if (!m_dialog)
        return;
    QFileDialog *dialog = m_dialog;
    m_dialog = nullptr;
    // Signals are cut first: closing a visible dialog rejects it, and rejected would otherwise
    // reach cancelled and the delegate.
    dialog->disconnect(this);
    // A visible dialog deletes itself on close through WA_DeleteOnClose; a hidden one is not
    // closed, so it is deleted later instead.
    if (dialog->isVisible())
        dialog->close(); // deletes itself on close
    else
        dialog->deleteLater();
}

QImage ImagePickerController::centredSquare(const QImage &image)
{
    if (image.isNull())
        return {};
    const int side = qMin(image.width(), image.height());
    // For a 400×300 picture the side is 300 and the copy starts at (50, 0).
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}
