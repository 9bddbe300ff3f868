#pragma once

#include "square/ZTSquareNewInfoBaseCell.h"

// A comment on one of the student's topics: its text below the sender's name.
class ZTSquareNewInfoCommentCell : public ZTSquareNewInfoBaseCell {
    Q_OBJECT
public:
    explicit ZTSquareNewInfoCommentCell(const QString& reuseIdentifier = QString(),
                                        QWidget* parent = nullptr);
    void bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item) override;
    platform::Label* replayCommentView() const { return replayCommentView_; }

protected:
    void setupConstract() override;

private:
    platform::Label* replayCommentView_;
};
