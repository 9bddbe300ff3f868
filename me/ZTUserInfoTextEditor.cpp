#include "me/ZTUserInfoTextEditor.h"

#include "core/Constant.h"
#include "core/api/ZTSave.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"

ZTUserInfoTextEditor::ZTUserInfoTextEditor(Texts texts, QObject* parent)
    : platform::ViewController(parent), texts_(std::move(texts)) {}

void ZTUserInfoTextEditor::viewDidLoad() {
    platform::setBackgroundColor(view(), texts_.background);
    if (!texts_.title.isEmpty()) {
        setTitle(texts_.title);
        navigationItem()->setTitle(texts_.title);
    } else {
        setAccessibleTitle(texts_.prompt);  // the heading of an editor whose bar shows no title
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
    if (input->accessibleName().isEmpty()) input->setAccessibleName(texts_.prompt);  // its label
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
    // The account takes what the service took as it arrives; the presenter hears of it once the
    // message has closed.
    ZTSave<ZTBaseResponseModel>::send(send(text), this, texts_.success)
        .asTaken([take = accepted(text)](const auto&) {
            if (take) take();
        })
        .forStudent([report = closed(text)](const auto&) {
            if (report) report();
        })
        .forScreen([this](const auto&) { returnForward(); })
        .onFailure([this](const platform::Error& error) {
            submitted_ = false;
            if (texts_.logsFailure) platform::log(error.debugString());
            ZTHub::toast(error.localizedDescription());
        });
}
