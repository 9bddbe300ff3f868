#pragma once

#include <QImage>
#include <optional>

#include "core/model/ZTBaseResponseModel.h"

// The signed-in student: the reply of "Login" and the account inside "Register" and "Init".
// The global account is one shared object; screens change its fields in place.
class ZTAccount : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTAccount)
    // Optional texts: null when the reply leaves them out.
    QString professionName;
    QString accountID;
    QImage avatarImage;  // picked on the phone by the profile screen; never in JSON
    QString departmentName;
    QString schoolName;
    QString grade;
    std::optional<qint64> gender;  // 0 undisclosed, 1 male, 2 female
    QString mobilePhone;
    QString nickname;

    // The avatar address; the empty text when none is stored.
    QString avatarUrl() const;
    void setAvatarUrl(const QString& url) { avatarUrl_ = url; }
    // The service fee is owed. Sent as a number; an account without it owes nothing.
    bool requirePayment() const { return requirePayment_.value_or(false); }
    void setRequirePayment(std::optional<bool> value) { requirePayment_ = value; }

private:
    QString avatarUrl_;
    std::optional<bool> requirePayment_;
};
