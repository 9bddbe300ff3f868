#include "me/ZTUserInfoTextEditor.h"

#include "core/Constant.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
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
    send(text)
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, text](const std::shared_ptr<ZTBaseResponseModel>&) {
                accepted(text);
                ZTHub::success(
                    texts_.success, 1,
                    [editor = QPointer<ZTUserInfoTextEditor>(this), report = closed(text)] {
                        if (editor) editor->returnForward();
                        if (report) report();
                    },
                    ZTRootSwitches::owner());
            },
            [this](const platform::Error& error) {
                submitted_ = false;
                if (texts_.logsFailure) platform::log(error.debugString());
                ZTHub::toast(error.localizedDescription());
            });
}
