/*
 * Keeps the application's process-wide state (version, account, context, the two WiFi online
 * flags, a counting start date and the key window) in one State reached through state(), and hands
 * it out through Constant's getters and setters. The session ID and the last valid phone number
 * live in UserDefaults instead, and setting either to a null string removes its key. The screen
 * size is scanned from the "screen/size" setting, and the application version from the
 * application's version text, by small hand-written scanners. The rest returns fixed theme
 * colours, named images and the two default extension items.
 */
#include "core/Constant.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/ZTScopes.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTDefaultExtensionItem.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Keys under which the two persisted strings are stored in the standard UserDefaults.
const QString kSessionIDKey = QStringLiteral("SESSION_ID");
const QString kLastValidPhoneNumberKey = QStringLiteral("LAST_VALID_PHONENUMBER");

struct State {
    std::shared_ptr<ZTVersion> version;
    std::shared_ptr<ZTAccount> account;
    std::shared_ptr<ZTContext> context;
    bool schoolWIFIOnline = false;
    bool unicomWIFIOnline = false;
    QDateTime startCountingDate;  // invalid = none held
    // A QPointer, so keyWindow() gives null once the window is destroyed instead of a dangling
    // pointer.
    QPointer<QWidget> keyWindow;
};

// Built on the first call, as a function-local static; every Constant accessor below reads and
// writes this one instance.
State& state() {
    static State s;
    return s;
}

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// The C locale's blanks, as a text scanner skips them.
bool isBlank(QChar c) {
    // The range from '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

qsizetype skipBlanks(const QString& text, qsizetype at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

bool isDigit(const QString& text, qsizetype at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

qsizetype skipDigits(const QString& text, qsizetype at) {
    while (isDigit(text, at)) ++at;
    return at;
}

// A number "12" or "12.5" at `at`, blanks allowed around it: its value, with `at` moved past it
// and the blanks after; none when there is no such number.
std::optional<double> takePlainNumber(const QString& text, qsizetype& at) {
    const qsizetype start = skipBlanks(text, at);
    // "12" and "12.5" are accepted, but a sign, a leading "." or an exponent is not, so "-3x667"
    // falls back to the default phone.
    if (!isDigit(text, start)) return std::nullopt;
    qsizetype end = skipDigits(text, start);
    if (end < text.size() && text[end] == '.') {
        // A dot must have a digit after it, so "12.x667" is rejected rather than read as 12.
        if (!isDigit(text, end + 1)) return std::nullopt;
        end = skipDigits(text, end + 1);
    }
    // Trace " 390 X 844.5" from 0: start is 1, end is 4, and at moves past the blank to 5, the
    // 'X', so 390 is returned.
    at = skipBlanks(text, end);
    return text.mid(start, end - start).toDouble();
}

// "<width>x<height>" in points, blanks allowed around the parts ("390 X 844.5"); the default
// phone otherwise. Scanned by hand: it is read before the first screen, where compiling a pattern
// costs a start more.
QSizeF logicalScreenSize() {
    constexpr QSizeF kDefaultPhone(375, 667);
    const QString text = platform::Config::shared().string(QStringLiteral("screen/size"));
    qsizetype at = 0;
    const std::optional<double> w = takePlainNumber(text, at);
    // An empty or unset setting fails here already, since it has no first number.
    if (!w || at >= text.size() || (text[at] != 'x' && text[at] != 'X')) return kDefaultPhone;
    ++at;
    const std::optional<double> h = takePlainNumber(text, at);
    // at != text.size() rejects trailing text such as "375x667px", and a zero or negative side
    // such as "0x667" also gives 375x667.
    if (!h || at != text.size() || *w <= 0 || *h <= 0) return kDefaultPhone;
    return QSizeF(*w, *h);
}

}  // namespace

std::shared_ptr<ZTVersion> Constant::globalVersion() {
    return state().version;
}
void Constant::setGlobalVersion(std::shared_ptr<ZTVersion> version) {
    state().version = std::move(version);
}

std::shared_ptr<ZTAccount> Constant::globalAccount() {
    return state().account;
}
void Constant::setGlobalAccount(std::shared_ptr<ZTAccount> account) {
    // ZTScopes is told before the account is stored; a null account passes an empty ID.
    ZTScopes::accountSet(account ? account->accountID : QString());
    state().account = std::move(account);
}
std::shared_ptr<ZTContext> Constant::globalContext() {
    return state().context;
}
// Returns the same pointer as globalContext().
std::shared_ptr<ZTContext> Constant::getGlobalContext() {
    return state().context;
}
void Constant::setGlobalContext(std::shared_ptr<ZTContext> context) {
    state().context = std::move(context);
}

bool Constant::isGlobalSchoolWIFIOnline() {
    return state().schoolWIFIOnline;
}
void Constant::setGlobalIsSchoolWIFIOnline(bool online) {
    state().schoolWIFIOnline = online;
}
bool Constant::isGlobalUnicomWIFIOnline() {
    return state().unicomWIFIOnline;
}
void Constant::setGlobalIsUnicomWIFIOnline(bool online) {
    state().unicomWIFIOnline = online;
}

QDateTime Constant::getGlobalStartCountingDate() {
    QDateTime& start = state().startCountingDate;
    // The first read after start or after a reset stamps the clock's current time and keeps it, so
    // later reads return that same moment.
    if (!start.isValid()) start = platform::Clock::current().now();
    return start;
}

void Constant::resetGlobalStartCoutingDate() {
    // An invalid date makes the next getGlobalStartCountingDate() start counting afresh.
    state().startCountingDate = QDateTime();
}

QString Constant::sessionID() {
    return platform::UserDefaults::standard().string(kSessionIDKey);
}

void Constant::setSessionID(const QString& sessionID) {
    // The change reaches the file by itself, off this thread: the start that sets it (the
    // launcher's "Init") does not wait for the disk.
    auto& defaults = platform::UserDefaults::standard();
    // Only a null string removes the key; an empty but non-null string is stored as it is.
    if (sessionID.isNull()) {
        defaults.remove(kSessionIDKey);
    } else {
        defaults.setValue(kSessionIDKey, sessionID);
    }
}

QString Constant::getLastValidPhoneNumber() {
    return platform::UserDefaults::standard().string(kLastValidPhoneNumberKey);
}

void Constant::setLastValidPhoneNumber(const QString& phoneNumber) {
    auto& defaults = platform::UserDefaults::standard();
    // Same rule as setSessionID: null removes, any other string, empty included, is stored.
    if (phoneNumber.isNull()) {
        defaults.remove(kLastValidPhoneNumberKey);
    } else {
        defaults.setValue(kLastValidPhoneNumberKey, phoneNumber);
    }
}

double Constant::appVersion() {
    // Read the way a decimal scanner reads text: skip leading blanks, take the longest leading
    // number, ignore the rest ("2.1.3" -> 2.1).
    const QString text = QCoreApplication::applicationVersion();
    const qsizetype start = skipBlanks(text, 0);
    qsizetype at = start;
    // One leading sign is taken, as the decimal scanner does.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const qsizetype integral = at;
    at = skipDigits(text, at);
    const bool hasIntegral = at > integral;
    if (at < text.size() && text[at] == '.') {
        const qsizetype fraction = skipDigits(text, at + 1);
        if (!hasIntegral && fraction == at + 1) return 0.0;  // "." or "-." is no number
        at = fraction;
    } else if (!hasIntegral) {
        // Neither digits nor a dot: the text holds no number and 0 is returned.
        return 0.0;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        qsizetype exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        // The exponent counts only when digits follow it. Trace " -.5e": start is 1, the sign
        // moves at to 2, the fraction ends at 4, no digit follows 'e', so "-.5" gives -0.5.
        if (isDigit(text, exponent)) at = skipDigits(text, exponent);
    }
    return text.mid(start, at - start).toDouble();
}

QWidget* Constant::keyWindow() {
    return state().keyWindow;
}
void Constant::setKeyWindow(QWidget* window) {
    state().keyWindow = window;
}

QColor Constant::themeColor() {
    return rgb(3, 169, 245);
}
QColor Constant::grayBackgroundColor() {
    return rgb(237, 237, 237);
}
QColor Constant::grayColor() {
    return rgb(237, 237, 237);
}
QColor Constant::lightGrayColor() {
    return rgb(117, 117, 117);
}
QColor Constant::separtorColor() {
    return rgb(228, 228, 228);
}
QColor Constant::lightBlackColor() {
    return rgb(51, 51, 51);
}
QColor Constant::darkGrayColor() {
    return rgb(241, 241, 241);
}

double Constant::screenWidth() {
    // Each call scans the setting again; nothing is cached.
    return logicalScreenSize().width();
}
double Constant::screenHeight() {
    return logicalScreenSize().height();
}

QSizeF Constant::topicItemImageSize() {
    // A third of the screen width less four default leadings; the same value is used for both
    // sides, giving a square.
    const double side = (screenWidth() - 2 * defaultLeading() - 2 * defaultLeading()) * 0.33;
    return QSizeF(side, side);
}

platform::Image Constant::avatorPlaceholderImage() {
    return platform::Image::named(QStringLiteral("avator_placeholder"));
}
platform::Image Constant::loadingPlacehodlerImage() {
    return platform::Image::named(QStringLiteral("loading"));
}
platform::Image Constant::likePressImage() {
    return platform::Image::named(QStringLiteral("like_press"));
}
platform::Image Constant::femaleImage() {
    return platform::Image::named(QStringLiteral("female"));
}
platform::Image Constant::maleImage() {
    return platform::Image::named(QStringLiteral("male"));
}

platform::Image Constant::inputBackgroundImage() {
    // Only the middle column and row stretch, so the rounded ends keep their shape.
    const platform::Image image = platform::Image::named(QStringLiteral("input_background_white"));
    return image.stretchable(int(image.size().width() * 0.5), int(image.size().height() * 0.5));
}

QList<std::shared_ptr<ZTDefaultExtensionItem>> Constant::defaultExtensionItems() {
    // Fills in one item from an image name, a display name and the class name the item refers to.
    auto make = [](const QString& icon, const QString& name, const QString& className) {
        auto item = std::make_shared<ZTDefaultExtensionItem>();
        item->icon = platform::Image::named(icon);
        item->name = name;
        item->referenceClassName = className;
        return item;
    };
    // The school WiFi item comes first, then the carrier's.
    return {
        make(QStringLiteral("school_wif"), QStringLiteral("校园WIFI"),
             QStringLiteral("ZTHomeSchoolWifiController")),
        make(QStringLiteral("lian_wif"), QStringLiteral("联通WIFI"),
             QStringLiteral("ZTHomeUnicomWifiController")),
    };
}
