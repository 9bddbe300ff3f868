#pragma once

#include <QString>

#include "platform/ui/layout/StackView.h"

class ZTSetUpView;

// A group of two settings rows, one above the other, a row high each with a separator between
// them. The titles given by aboveText and belowText reach the rows when the group draws.
class ZTStackView : public platform::StackView {
    Q_OBJECT
public:
    explicit ZTStackView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    QString aboveText() const { return aboveText_; }
    void setAboveText(const QString& text) { aboveText_ = text; }
    QString belowText() const { return belowText_; }
    void setBelowText(const QString& text) { belowText_ = text; }
    ZTSetUpView* aboveView() const { return aboveView_; }
    ZTSetUpView* belowView() const { return belowView_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString aboveText_;
    QString belowText_;
    ZTSetUpView* aboveView_;
    ZTSetUpView* belowView_;
};
