// What every test program sets before its application object, as the app's main() does: the
// web view's engine, opened from its module after the application exists, shares its OpenGL
// contexts with the application's only when this was asked for first.
#include <QCoreApplication>

namespace {

void shareOpenGLContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(shareOpenGLContexts)
