#pragma once

#include "square/ZTSquareNewInfoBaseCell.h"

// A reply to the student: "回复name:text" with the replied-to name in blue.
class ZTSquareNewInfoReplyCell : public ZTSquareNewInfoBaseCell {
    Q_OBJECT
public:
    explicit ZTSquareNewInfoReplyCell(const QString& reuseIdentifier = QString(),
                                      QWidget* parent = nullptr);
    void bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item) override;
    // Read-only text; it takes no touches.
    platform::Label* textView() const { return textView_; }

protected:
    void setupConstract() override;

private:
    platform::Label* textView_;
};
