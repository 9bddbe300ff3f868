#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

#include "platform/image/Image.h"

class QWidget;
class ZTAccount;
class ZTContext;
class ZTVersion;
class ZTDefaultExtensionItem;

// The process-wide store of the application: the server records of this run, the WiFi flags,
// the session id and the look constants every screen shares. No instances; all members are used
// on the main thread (the session id is also read by the launch-time analytics set-up).
class Constant {
public:
    Constant() = delete;

    // --- server records, in memory for this run -------------------------------------------
    static std::shared_ptr<ZTVersion> globalVersion();
    static void setGlobalVersion(std::shared_ptr<ZTVersion> version);
    // One shared object: every call returns the same account until it is replaced, so a screen
    // that keeps it sees the changes other screens make to its fields. Setting another student's
    // account (or none) ends the account scope (ZTScopes::account()).
    static std::shared_ptr<ZTAccount> globalAccount();
    static void setGlobalAccount(std::shared_ptr<ZTAccount> account);
    // Both reads give the same object. Replacing the context leaves the global account alone.
    static std::shared_ptr<ZTContext> globalContext();
    static std::shared_ptr<ZTContext> getGlobalContext();
    static void setGlobalContext(std::shared_ptr<ZTContext> context);

    // --- campus WiFi ------------------------------------------------------------------------
    static bool isGlobalSchoolWIFIOnline();
    static void setGlobalIsSchoolWIFIOnline(bool online);
    static bool isGlobalUnicomWIFIOnline();
    static void setGlobalIsUnicomWIFIOnline(bool online);
    // The start of the online-time count: made from the clock's "now" on the first read after
    // start or after a reset, then kept.
    static QDateTime getGlobalStartCountingDate();
    static void resetGlobalStartCoutingDate();

    // --- kept in user defaults --------------------------------------------------------------
    // Null before the first Init. Sent with every API request as header "SID".
    static QString sessionID();
    // Kept in the defaults, which write it to disk on a thread of their own; a null text removes
    // the entry.
    static void setSessionID(const QString& sessionID);
    static QString getLastValidPhoneNumber();
    static void setLastValidPhoneNumber(const QString& phoneNumber);

    // The application version as a number: the leading decimal number of its version text
    // ("2.1.3" and "2.1" give 2.1; 0 when the text does not begin with a number).
    static double appVersion();
    // The window that holds the screens; set by the application when it makes its window.
    static QWidget* keyWindow();
    static void setKeyWindow(QWidget* window);

    // --- colours ----------------------------------------------------------------------------
    static QColor themeColor();
    static QColor grayBackgroundColor();
    static QColor grayColor();
    static QColor lightGrayColor();
    static QColor separtorColor();
    static QColor lightBlackColor();
    static QColor darkGrayColor();

    // --- sizes, in points -------------------------------------------------------------------
    // The logical phone screen (setting "screen/size", "375x667" by default), never the
    // desktop's.
    static double screenWidth();
    static double screenHeight();
    static constexpr double defaultLeading() { return 10.0; }
    static constexpr double defaultTraling() { return 10.0; }
    static double avatarImageViewHeight() { return 48.0; }
    static double maxSelectAsset() { return 9.0; }
    // One photo of a topic's grid: a square of side (screen width - 40) x 0.33.
    static QSizeF topicItemImageSize();

    // --- images of the resources (a null image when one is missing) ----------------------------
    static platform::Image avatorPlaceholderImage();
    static platform::Image loadingPlacehodlerImage();
    static platform::Image likePressImage();
    static platform::Image femaleImage();
    static platform::Image maleImage();
    // "input_background_white", stretchable with caps of half its width and half its height.
    static platform::Image inputBackgroundImage();
    // A new list of the Life tab's two built-in WiFi entries.
    static QList<std::shared_ptr<ZTDefaultExtensionItem>> defaultExtensionItems();
};
