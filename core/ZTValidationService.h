#pragma once

#include <QString>

// The input rules of every form. Each rule judges the text exactly as typed (no trimming, no
// case folding); lengths count UTF-16 code units, so most emoji count 2. An absent text (a null
// QString) fails every rule. What to show on failure is the calling screen's choice.
class ZTValidationService {
public:
    ZTValidationService() = delete;

    // 11 ASCII digits: 1, then one of 3 5 7 8, then nine more.
    static bool validPhone(const QString& phone);
    // A whole number as isPureInt reads it, 6 characters long.
    static bool validRegisterCode(const QString& code);
    static bool validPassword(const QString& password);  // 6 to 8
    static QString validPasswordToast();
    static bool validStudentNumber(const QString& number);             // at least 1
    static bool validIdentity(const QString& identityTail);            // exactly 6
    static bool validSchoolName(const QString& name);                  // 4 to 20
    static bool validSchoolPeriodTime(const QString& period);          // at least 1
    static bool validNicknameWithName(const QString& name);            // 1 to 5
    static bool validLabelNameWithName(const QString& name);           // 1 to 5
    static bool validTopicCommentWithComment(const QString& comment);  // 1 to 50
    static bool validSigntureWithSignture(const QString& signature);   // 1 to 100
    static constexpr int kMaxCommentLength = 50;
    static constexpr int kMaxSignatureLength = 100;
    // The phone is joined to exactly this network (case-sensitive); asked anew every time.
    static bool validSSIDWithSSID(const QString& ssid);
    static bool validICCID(const QString& iccid);  // exactly 20
};
