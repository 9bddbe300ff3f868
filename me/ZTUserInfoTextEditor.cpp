#include "me/ZTUserInfoTextEditor.h"

#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAdditions.h"

namespace {
constexpr int kLabelFontSize = 12;
}  // namespace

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
    const int leading = int(Constant::defaultLeading());
    auto* prompt = new platform::Label(texts_.prompt, view());
    prompt->setFont(platform::systemFont(kLabelFontSize));
    prompt->setTextColor(Constant::lightGrayColor());
    QWidget* input = makeInput();
    input->setParent(view());
    input->setFixedHeight(texts_.inputHeight);
    auto* hint = new platform::Label(texts_.hint, view());
    hint->setFont(platform::systemFont(kLabelFontSize));
    hint->setTextColor(Constant::lightGrayColor());

    auto* page = new QVBoxLayout(view());
    page->setContentsMargins(0, leading, 0, 0);
    page->setSpacing(leading);
    auto* promptLine = new QHBoxLayout();
    promptLine->setContentsMargins(leading, 0, 0, 0);
    promptLine->addWidget(prompt);
    promptLine->addStretch();
    page->addLayout(promptLine);
    page->addWidget(input);
    auto* hintLine = new QHBoxLayout();
    hintLine->setContentsMargins(leading, 0, 0, 0);
    hintLine->addWidget(hint);
    hintLine->addStretch();
    page->addLayout(hintLine);
    page->addStretch();
}

void ZTUserInfoTextEditor::returnForward() {
    dismissViewController(true);
}

void ZTUserInfoTextEditor::submitText() {
    endInput();
    // The text as it stands now is the one tested, sent and reported: what reaches the profile
    // is always what the server took, even if the field is touched while the message shows.
    const QString text = inputText();
    if (!texts_.lengthRule(text)) {
        ZTHub::toast(texts_.rejected);
        return;
    }
    ZTHub::progress(this, texts_.progress);
    send(text)
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, text](const std::shared_ptr<ZTBaseResponseModel>&) {
                accepted(text);
                ZTHub::success(
                    texts_.success, 1,
                    [this, text] {
                        returnForward();
                        closed(text);
                    },
                    this);
            },
            [this](const platform::Error& error) {
                if (texts_.logsFailure) platform::log(error.debugString());
                ZTHub::toast(error.localizedDescription());
            });
}
