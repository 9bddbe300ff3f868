#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace platform {

// The request a task sent, kept on the task for diagnostics.
struct HTTPRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of a header, compared without regard to case; empty when absent.
    QByteArray headerValue(const QByteArray& name) const;
};

}  // namespace platform
