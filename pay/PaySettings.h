#pragma once

#include <QString>

// Where the payment server lives and who the merchant is: configuration (see README.md).
namespace pay {

// "http://", the payment server's host (`pay/host`), then `path`.
QString serverAddress(const QString& path);
// The setting `pay/<name>`.
QString setting(const char* name);

}  // namespace pay
