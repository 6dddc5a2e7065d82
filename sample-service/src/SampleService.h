#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

// The bundled sample backend: one HTTP server on loopback that speaks every interface
// the client uses. Tests and the app start it in-process; tolva-sample-service runs it alone.
class SampleService : public QObject
{
    Q_OBJECT
public:
    explicit SampleService(QObject *parent = nullptr);
    ~SampleService() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns false when it cannot listen.
    bool start(quint16 port = 0);
    quint16 port() const;
    // http://127.0.0.1:<port>
    QUrl baseUrl() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
