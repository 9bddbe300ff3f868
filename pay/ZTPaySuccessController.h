#pragma once

#include <QString>

#include "platform/ui/screens/ViewController.h"

namespace platform {
class Label;
}

// Confirms a paid service fee with the order's description; "完成" goes back down the stack to
// the payment gate page, which then loads its page afresh.
class ZTPaySuccessController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTPaySuccessController(QObject* parent = nullptr);

    QString descriptionStr() const { return descriptionStr_; }
    void setDescriptionStr(const QString& text) { descriptionStr_ = text; }

    platform::Label* doneLabel() const { return doneLabel_; }
    void gesAction();

protected:
    void viewDidLoad() override;

private:
    void creatUI();

    QString descriptionStr_;
    platform::Label* doneLabel_ = nullptr;
};
