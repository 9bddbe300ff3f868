#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "core/model/ZTBaseResponseModel.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/screens/ViewController.h"

namespace platform {
class Label;
struct Error;
}  // namespace platform

// What the nickname and the signature editors share: a prompt, the input, a hint under it,
// "返回" (closes, sends nothing) and "提交": the input's length rule, the progress text, the
// request, the success message for a second and the close. Each editor says what differs.
class ZTUserInfoTextEditor : public platform::ViewController {
    Q_OBJECT
public:
    struct Texts {
        QString title;  // empty: no title
        QColor background;
        QString prompt;
        QString hint;
        int inputHeight = 0;
        std::function<bool(const QString&)> lengthRule;
        QString rejected;  // the toast for a text the rule refuses
        QString progress;
        QString success;
        bool logsFailure = false;  // the failure's details go to the log before the toast
    };

    // "返回": closes without a request and without a report.
    void returnForward();

protected:
    explicit ZTUserInfoTextEditor(Texts texts, QObject* parent = nullptr);

    void viewDidLoad() override;

    // The editor's input, made once when the screen is set up, and its text.
    virtual QWidget* makeInput() = 0;
    virtual QString inputText() const = 0;
    virtual void endInput() = 0;
    virtual platform::Signal<std::shared_ptr<ZTBaseResponseModel>> send(const QString& text) = 0;
    // What a reply that passed the check changes outside the editor, as it arrives (before the
    // success message shows), while the student it was sent for is the signed-in account. It runs
    // also when the student has left the editor before the reply, so it holds copies only, never
    // the editor.
    virtual std::function<void()> accepted(const QString& text) {
        Q_UNUSED(text);
        return {};
    }
    // What the presenter hears when the success message closes, with the editor, or as the reply
    // arrives when the student has left the editor before it. It runs also when the editor is
    // gone, so it holds copies only, never the editor.
    virtual std::function<void()> closed(const QString& text) {
        Q_UNUSED(text);
        return {};
    }

    // "提交": the rule, then the request with the text as it stands now.
    void submitText();

private:
    void setupViews();

    Texts texts_;
    // The text is on its way or the service took it: "提交" sends nothing more (another screen's
    // toast may replace the progress display, the success message lets touches through). A
    // failure clears it.
    bool submitted_ = false;
};
