#pragma once

#include <QString>

namespace platform {

// How a model's property names meet the keys of its JSON objects. One rule per class, used the
// same way when a model is read from JSON and when it is written back, so a written model reads
// back unchanged.
class KeyMapper {
public:
    using Map = QString (*)(const QString&);

    // Property name == JSON key.
    static KeyMapper identity();
    // The JSON key is the property name with its first character upper-cased, the rest unchanged
    // ("iD" <-> "ID", "sessionID" <-> "SessionID", "qrCodeUrl" <-> "QrCodeUrl").
    static KeyMapper firstLetterUpperCased();

    KeyMapper(Map toJsonKey, Map toPropertyName) : toKey_(toJsonKey), toProperty_(toPropertyName) {}

    QString jsonKey(const QString& propertyName) const { return toKey_(propertyName); }
    QString propertyName(const QString& jsonKey) const { return toProperty_(jsonKey); }

private:
    Map toKey_;
    Map toProperty_;
};

}  // namespace platform
