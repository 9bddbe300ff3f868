/*
 * Builds the settings screen and runs what its rows start. viewDidLoad takes the global account
 * and builds a vertical stack of two-row groups, with the version label pinned under it. Each row
 * carries a tag and a tap handler that calls gesAction. gesAction checks the network flag of the
 * SQLite tool first, then, by tag, pushes a screen, checks for a new version or starts the
 * sign-out. Sign-out is a chain: a confirm alert, the logout request, an init request for a fresh
 * context, then the root switch. signingOut_ keeps a second chain from starting until a failure
 * clears it.
 */
#include "me/ZTSetUpController.h"

#include <QCoreApplication>

#include "account/ZTLoginAction.h"
#include "account/ZTModifyPasswordController.h"
#include "account/ZTModifyPhoneNumController.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/api/ZTApiInitService.h"
#include "core/api/ZTApiLoginService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTVersion.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
#include "core/ui/ZTSetUpView.h"
#include "core/ui/ZTStackView.h"
#include "me/MeUi.h"
#include "me/ZTAboutOursController.h"
#include "me/ZTFeedbackController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/StackView.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
// The label's gap to the bottom edge reuses the standard inset, so it lines up with other screens'
// margins.
constexpr int kVersionBottomPt = look::kInsetPt;
const QColor kVersionColor(115, 115, 115);
const QString kPrompt = QStringLiteral("提示");
const QString kOK = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");
}  // namespace

// Nothing is built here: the view and its rows only exist after viewDidLoad.
ZTSetUpController::ZTSetUpController(QObject* parent) : platform::ViewController(parent) {}

void ZTSetUpController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    // The account may be null; creatUI then shows an empty phone number rather than failing.
    userModel_ = Constant::globalAccount();
    creatUI();
    setTitle(QStringLiteral("设置"));
    navigationItem()->setTitle(QStringLiteral("设置"));
}

void ZTSetUpController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // Runs on every appearance, so coming back from a pushed screen hides the tab bar again.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

// The stack holds the groups in the order addGroup is called, and that order is the top-to-bottom
// order of groups_.
void ZTSetUpController::creatUI() {
    auto* stack = new platform::StackView(view());
    stack->setObjectName(QStringLiteral("mainStackView"));
    stack->setAxis(platform::StackView::Axis::Vertical);
    stack->setSpacing(me::kGroupSpacingPt);

    ZTStackView* account = addGroup(stack, QStringLiteral("手机号码"), PhoneNumberTag,
                                    QStringLiteral("修改密码"), PasswordTag);
    // Only the first group's upper row shows a value; every other row shows just its text.
    account->aboveView()->setPhoneNum(userModel_ ? userModel_->mobilePhone : QString());
    // Review mode is decided once, as the list is built.
    if (!platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey)) {
        addGroup(stack, QStringLiteral("意见反馈"), FeedbackTag, QStringLiteral("版本更新"),
                 VersionTag);
    }
    addGroup(stack, QStringLiteral("关于我们"), AboutTag, QStringLiteral("退出登录"), SignOutTag);

    // With an application version of "2.1.3", the label reads "V 2.1.3".
    versionLabel_ = look::label(QStringLiteral("V %1").arg(QCoreApplication::applicationVersion()),
                                look::kCaptionFontPt, kVersionColor, view());
    versionLabel_->setObjectName(QStringLiteral("versionLabel"));

    // The stretch takes all spare height, so the groups stay at the top and the version label sits
    // at the bottom, kVersionBottomPt above the edge.
    platform::Column(view())
        .gap(me::kGroupSpacingPt)
        .block(stack)
        .stretch()
        .centred(versionLabel_)
        .gap(kVersionBottomPt);
}

// The group joins the stack before its texts are set. Each of its two rows gets its tag and a tap
// that forwards that tag to gesAction. The group is returned so the caller can reach its rows.
ZTStackView* ZTSetUpController::addGroup(platform::StackView* stack, const QString& above,
                                         int aboveTag, const QString& below, int belowTag) {
    auto* group = new ZTStackView();
    stack->addArrangedSubview(group);
    group->setAboveText(above);
    group->setBelowText(below);
    for (const auto& [row, tag] :
         {std::pair{group->aboveView(), aboveTag}, std::pair{group->belowView(), belowTag}}) {
        row->setTag(tag);
        // The init-capture copies the tag into the closure; before C++20 a structured binding
        // cannot be captured by name.
        platform::TapGesture::onTap(row, this, [this, tag = tag] { gesAction(tag); });
    }
    groups_.append(group);
    return group;
}

void ZTSetUpController::gesAction(int tag) {
    // While the flag is false, every row, including sign-out, pushes the error screen and skips
    // its own action.
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        push(new ZTErrorViewController(), true);
        return;
    }
    switch (tag) {
        case PhoneNumberTag:
            return openPhoneNumber();
        case PasswordTag:
            return openPassword();
        case FeedbackTag:
            return openFeedback();
        case VersionTag:
            return checkVersion();
        case AboutTag:
            return openAbout();
        case SignOutTag:
            return confirmSignOut();
        // Any tag outside the enum does nothing.
        default:
            return;
    }
}

// A plain animated push; the network check has already been made in gesAction.
void ZTSetUpController::Net(platform::ViewController* screen) {
    push(screen, true);
}

void ZTSetUpController::openPhoneNumber() {
    // Pushes directly instead of through Net, with the same effect.
    push(new ZTModifyPhoneNumController(), true);
}

void ZTSetUpController::openPassword() {
    Net(new ZTModifyPasswordController());
}

void ZTSetUpController::openFeedback() {
    Net(new ZTFeedbackController());
}

void ZTSetUpController::openAbout() {
    Net(new ZTAboutOursController());
}

// --- version check ------------------------------------------------------------------------------

void ZTSetUpController::checkVersion() {
    // The progress display stays until one of the two callbacks below dismisses it.
    ZTHub::progress(this, QStringLiteral("检查更新中"));
    // The app's version goes with the request; the reply's lastVersion is compared in showVersion.
    ZTApiInitService::apiVersionSignalWithVersion(ZTCommonUtil::appVersion())
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTVersion>& version) {
                ZTHub::dismiss(this);
                showVersion(version);
            },
            [this](const platform::Error& error) {
                // The version request reads no envelope: the client's own text, never a "Msg".
                ZTHub::dismiss(this);
                ZTHub::toast(error.localizedDescription());
            });
}

// Two outcomes. If the app is as new as lastVersion or newer, an alert with only an OK button
// appears. Otherwise an alert offers the update; for example, lastVersion 2.3 is shown as "v2.30",
// because of %.2f.
void ZTSetUpController::showVersion(const std::shared_ptr<ZTVersion>& version) {
    // Compared as decimal numbers read from the start of the version text: "2.1.3" is 2.1.
    const double last = version->lastVersion;
    // Equal versions count as up to date.
    if (ZTCommonUtil::appVersion() >= last) {
        auto* alert = platform::AlertController::alertControllerWithTitle(
            kPrompt, QStringLiteral("已经是最新版本"));
        alert->addAction(kOK, platform::AlertAction::Style::Cancel);
        presentViewController(alert, true);
        return;
    }
    auto* alert = platform::AlertController::alertControllerWithTitle(
        kPrompt, QString::asprintf("发现新版本v%.2f是否需要更新?", last));
    alert->addAction(kCancel, platform::AlertAction::Style::Cancel);
    // The closure captures nothing; the store URL is read from the config at the moment of the
    // tap.
    alert->addAction(kOK, platform::AlertAction::Style::Default, this, [] {
        platform::URLOpener::shared().openURL(
            QUrl(platform::Config::shared().string(QStringLiteral("store/url"))));
    });
    presentViewController(alert, true);
}

// --- sign-out -----------------------------------------------------------------------------------

void ZTSetUpController::confirmSignOut() {
    // While a sign-out is running or has succeeded, the row opens no alert.
    if (signingOut_) return;
    auto* alert = platform::AlertController::alertControllerWithTitle(
        kPrompt, QStringLiteral("是否退出登录"));
    alert->addAction(kCancel, platform::AlertAction::Style::Cancel);
    // signOut runs only from OK; Cancel just closes the alert.
    alert->addAction(kOK, platform::AlertAction::Style::Default, this, [this] { signOut(); });
    presentViewController(alert, true);
}

void ZTSetUpController::signOut() {
    // The flag is set before the request goes out, so a second confirmation cannot start a second
    // logout.
    signingOut_ = true;
    ZTHub::progress(this, QStringLiteral("退出登录中..."));
    // flattenMap replaces the logout reply with the signal responseModelSignal makes from it.
    // There is no value handler, so only that signal's error or its completion acts, and
    // completion goes on to the init request.
    ZTApiLoginService::apiLogoutSignal()
        .flattenMap([](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            return ZTResponseSignal::responseModelSignal(reply);
        })
        .subscribe(
            this, nullptr, [this](const platform::Error& error) { signOutFailed(error); },
            [this] { initAfterLogout(); });
}

// The second step of sign-out fetches a new context. Its failure ends the same way as a logout
// failure.
void ZTSetUpController::initAfterLogout() {
    ZTApiInitService::apiInitSignal().subscribe(
        this, [this](const std::shared_ptr<ZTContext>& context) { signedOut(context); },
        [this](const platform::Error& error) { signOutFailed(error); });
}

// Clearing the flag lets the row offer the sign-out again.
void ZTSetUpController::signOutFailed(const platform::Error& error) {
    signingOut_ = false;
    ZTHub::toast(error.localizedDescription());
}

void ZTSetUpController::signedOut(const std::shared_ptr<ZTContext>& context) {
    // The fresh context's session ID is stored before the signed-in session is forgotten.
    Constant::setSessionID(context->sessionID);
    // An offline start would otherwise reopen the tabs from the signed-in context.
    ZTSQLitManager::sharemanager().forgetSignedInSession();
    // The welcome screen replaces the tab bar and this screen with it.
    ZTHub::success(QStringLiteral("退出成功"), 1, [] { ZTRootSwitches::setupIndexController(); });
}
