#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/net/DataTask.h"
#include "platform/net/ResponseSerializer.h"

namespace platform {

// A file part of a multipart upload.
struct MultipartFile {
    QString name;      // the form field name
    QString fileName;  // the file name the server sees
    QString mimeType;  // "image/png", "image/jpeg", ...
    QByteArray data;
};

// The HTTP client: a small bundle of request settings (headers, time-out, reply serializer)
// from which requests are made. It is cheap to make and may be dropped as soon as a request
// has been made: each task keeps what it needs. Requests are made and callbacks run on the main
// thread; a callback never runs inside the call that made the request.
//
// Parameters are a flat map of names to texts or numbers. GET puts them into the query string,
// POST and PUT into an application/x-www-form-urlencoded body, in both cases in ascending order
// of their names (see FormEncoding.h).
class HTTPSessionManager {
public:
    static constexpr qint64 kDefaultTimeoutMs = 60000;
    // Far above the largest reply the service writes (a list of news or topics is a few hundred
    // kilobytes) and a photo upload's time on a slow network.
    static constexpr qint64 kDefaultMaximumReplyBytes = 16 * 1024 * 1024;
    static constexpr qint64 kDefaultTransferDeadlineMs = 5 * 60 * 1000;

    HTTPSessionManager();

    // Sets a header of every request made from now on; a null value removes it.
    void setValueForHTTPHeaderField(const QString& value, const QString& field);
    QString valueForHTTPHeaderField(const QString& field) const;

    // The time-out of a request: it fails with -1001 when no byte has moved for this long.
    // Measured on the platform clock. 0 or less means none.
    void setTimeoutInterval(qint64 ms) { limits_.idleTimeoutMs = ms; }
    qint64 timeoutInterval() const { return limits_.idleTimeoutMs; }
    // The most bytes a reply's body may have: a reply that announces more fails before its body
    // is read, one that sends more fails once it has; -1103 either way. 0 or less means none.
    void setMaximumReplyBytes(qint64 bytes) { limits_.maximumReplyBytes = bytes; }
    qint64 maximumReplyBytes() const { return limits_.maximumReplyBytes; }
    // The time the whole transfer may take from the moment it is sent, however steadily bytes
    // move: it fails with -1001 then. Measured on the platform clock; 0 or less means none.
    void setTransferDeadline(qint64 ms) { limits_.deadlineMs = ms; }
    qint64 transferDeadline() const { return limits_.deadlineMs; }

    // Where a redirect may lead (DataTask::Redirects): the origin the request went to unless set.
    void setRedirects(DataTask::Redirects redirects) { limits_.redirects = redirects; }

    // The plain HTTPResponseSerializer unless replaced.
    void setResponseSerializer(std::shared_ptr<ResponseSerializer> serializer);
    const std::shared_ptr<ResponseSerializer>& responseSerializer() const { return serializer_; }

    std::shared_ptr<DataTask> GET(const QString& url, const QVariantMap& parameters,
                                  DataTask::Success success, DataTask::Failure failure) const;
    std::shared_ptr<DataTask> POST(const QString& url, const QVariantMap& parameters,
                                   DataTask::Success success, DataTask::Failure failure) const;
    std::shared_ptr<DataTask> PUT(const QString& url, const QVariantMap& parameters,
                                  DataTask::Success success, DataTask::Failure failure) const;
    // A screen's own requests: neither callback runs once `owner` is gone, so they may capture
    // it freely.
    std::shared_ptr<DataTask> GET(const QString& url, const QVariantMap& parameters,
                                  const QObject* owner, DataTask::Success success,
                                  DataTask::Failure failure) const;
    std::shared_ptr<DataTask> POST(const QString& url, const QVariantMap& parameters,
                                   const QObject* owner, DataTask::Success success,
                                   DataTask::Failure failure) const;
    // multipart/form-data: the parameters as fields (in the same order as a form), then the
    // files in the order given.
    std::shared_ptr<DataTask> POST(const QString& url, const QVariantMap& parameters,
                                   const QList<MultipartFile>& files, DataTask::Success success,
                                   DataTask::Failure failure) const;

private:
    std::shared_ptr<DataTask> makeTask(const QByteArray& method, const QString& url,
                                       const QByteArray& query, const QByteArray& contentType,
                                       const QByteArray& body, DataTask::Success success,
                                       DataTask::Failure failure) const;

    QList<QPair<QString, QString>> headers_;
    DataTask::Limits limits_{kDefaultTimeoutMs, kDefaultMaximumReplyBytes,
                             kDefaultTransferDeadlineMs};
    std::shared_ptr<ResponseSerializer> serializer_;
};

}  // namespace platform
