#include "me/ZTUserInfoTextEditor.h"

#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Column.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAdditions.h"

ZTUserInfoTextEditor::ZTUserInfoTextEditor(Texts texts, QObject* parent)
    : platform::ViewController(parent), texts_(std::move(texts)) {}

void ZTUserInfoTextEditor::viewDidLoad() {
    platform::setBackgroundColor(view(), texts_.background);
    if (!texts_.title.isEmpty()) {
        setTitle(texts_.title);
        navigationItem()->setTitle(texts_.title);
    }
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this] { returnForward(); }));
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("提交"), this, [this] { submitText(); }));
    setupViews();
}

void ZTUserInfoTextEditor::setupViews() {
    auto* prompt =
        look::label(texts_.prompt, look::kCaptionFontPt, Constant::lightGrayColor(), view());
    QWidget* input = makeInput();
    input->setParent(view());
    auto* hint = look::label(texts_.hint, look::kCaptionFontPt, Constant::lightGrayColor(), view());

    // The prompt, the input over the full width and the hint, a narrow inset apart.
    constexpr int gap = look::kNarrowInsetPt;
    platform::Column(view(), {look::kNarrowInsetPt})
        .gap(gap)
        .left(prompt)
        .gap(gap)
        .block(input, texts_.inputHeight)
        .gap(gap)
        .left(hint)
        .end();
}

void ZTUserInfoTextEditor::returnForward() {
    dismissViewController(true);
}

void ZTUserInfoTextEditor::submitText() {
    if (submitted_) return;
    endInput();
    // The text as it stands now is the one tested, sent and reported: what reaches the profile
    // is always what the server took, even if the field is touched while the message shows.
    const QString text = inputText();
    if (!texts_.lengthRule(text)) {
        ZTHub::toast(texts_.rejected);
        return;
    }
    submitted_ = true;
    ZTHub::progress(this, texts_.progress);
    const auto reply = send(text).flattenMap(ZTResponseSignal::afterProgressOf(this)).replay();
    // What the service took reaches the account as it arrives, and the presenter once the
    // success message has closed, or at once when the student has left the editor before the
    // reply (another screen's toast may take the place of the progress display). Both belong to
    // the student it was sent for: they are dropped once somebody else has signed in.
    reply.subscribe(ZTScopes::account(),
                    [take = accepted(text)](const std::shared_ptr<ZTBaseResponseModel>&) {
                        if (take) take();
                    });
    const auto seen = ZTHub::afterSuccessMessage(reply, texts_.success, 1, this);
    seen.subscribe(this, [this](const std::shared_ptr<ZTBaseResponseModel>&) { returnForward(); });
    seen.subscribe(ZTScopes::account(),
                   [report = closed(text)](const std::shared_ptr<ZTBaseResponseModel>&) {
                       if (report) report();
                   });
    // The editor's own failure.
    reply.subscribe(this, nullptr, [this](const platform::Error& error) {
        submitted_ = false;
        if (texts_.logsFailure) platform::log(error.debugString());
        ZTHub::toast(error.localizedDescription());
    });
}
