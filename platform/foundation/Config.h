#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The configuration of a run: what the original compiled in, read from one INI file
// ("group/key" names). Keys not in the file take the defaults registered by the application.
class Config {
public:
    static Config& shared();

    // Reads the file: the path given (--config), else "<configDir>/campus.ini" when it exists.
    // A missing explicit file is an error the caller reports; returns false then.
    bool load(const QString& explicitPath = QString());
    void setDefaults(const QVariantMap& defaults);
    // For tests and command-line overrides.
    void set(const QString& key, const QVariant& value);
    void clear();

    QVariant value(const QString& key) const;
    QString string(const QString& key) const { return value(key).toString(); }
    QString loadedFrom() const { return loadedFrom_; }

private:
    QVariantMap defaults_;
    QVariantMap values_;
    QString loadedFrom_;
};

}  // namespace platform
