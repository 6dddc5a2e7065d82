#pragma once

#include "View.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class ImagePickerController;
class QFileDialog;

// What a pick hands back: the picture as the file holds it, the edited one (the centred
// square, only when editing is allowed) and the file it came from.
struct ImagePickerInfo
{
    QImage originalImage;
    QImage editedImage;
    QString path;
};

class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *,
                                                                    const ImagePickerInfo &info)
    {
        Q_UNUSED(info);
    }
    virtual void imagePickerControllerDidCancel(ImagePickerController *) {}
};

// The phone's photo picker: a file dialog over the photo library (AppPaths::pictures()).
// There is no camera, so that source is never available and the library serves instead. The
// editing step crops the picture to its centred square. Non-blocking: the delegate hears of
// the pick or the cancel later, on the main thread, only while it exists.
class ImagePickerController : public QObject
{
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    enum class TransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };

    explicit ImagePickerController(QObject *parent = nullptr);
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(SourceType type);
    // "public.image" for the sources that exist, nothing for the camera.
    static QStringList availableMediaTypesForSourceType(SourceType type);

    SourceType sourceType() const { return m_sourceType; }
    // A source that is not available is refused; the picker keeps its library.
    void setSourceType(SourceType type);
    QStringList mediaTypes{QStringLiteral("public.image")};
    bool allowsEditing = false;
    TransitionStyle modalTransitionStyle = TransitionStyle::CoverVertical;

    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate.set(delegate); }
    ImagePickerControllerDelegate *delegate() const { return m_delegate.get(); }

    // Opens the library's dialog over the window that holds the view (or the key window).
    // False when there is no window.
    bool presentIn(QWidget *view);
    bool isPresented() const { return m_presented; }
    // Takes the picker away; the completion runs on a later turn while the picker exists.
    void dismiss(std::function<void()> completion = {});
    // The open dialog (null when none); tests choose a file through it.
    QFileDialog *dialog() const { return m_dialog; }

    // The platform's own dialog where there is one (default); tests use Qt's, which they can
    // drive.
    static void setUseNativeDialog(bool native);
    static QImage centredSquare(const QImage &image);

private:
    void picked(const QString &path);
    void cancelled();
    void closeDialog();

    SourceType m_sourceType = SourceType::PhotoLibrary;
    WeakDelegate<ImagePickerControllerDelegate> m_delegate;
    QPointer<QFileDialog> m_dialog;
    bool m_presented = false;
};
