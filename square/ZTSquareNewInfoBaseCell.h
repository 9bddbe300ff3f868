#pragma once

#include <memory>

#include "platform/ui/lists/TableViewCell.h"

class ZTSquareNewInfoItem;
namespace platform {
class Button;
class Label;
}  // namespace platform

// A row of the new-messages list: the sender's avatar and name, the time, and the student's own
// avatar on the right. Each kind of message adds its own view below the name. On its own it is
// the row of a message kind this version does not know.
class ZTSquareNewInfoBaseCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ZTSquareNewInfoBaseCell(const QString& reuseIdentifier = QString(),
                                     QWidget* parent = nullptr);

    // The parts of a row above and below the message's own view.
    static double topViewHeight() { return 40.0; }
    static double bottomViewHeight() { return 40.0; }
    // The row for a message: its kind's content height + 87.
    static double heightForItem(const ZTSquareNewInfoItem& item);

    virtual void bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item);

    platform::Button* reAccountAvator() const { return reAccountAvator_; }
    platform::Label* reAccountName() const { return reAccountName_; }
    platform::Button* myAvator() const { return myAvator_; }
    platform::Label* commentTime() const { return commentTime_; }

protected:
    // Places the row's views for its size; each kind places the base views first, then its own.
    virtual void setupConstract();
    void resizeEvent(QResizeEvent* event) override;
    // Where a kind's own view starts: 10 below the name, 10 right of the sender's avatar.
    QPoint ownViewOrigin() const;
    // Text sizes of the message views: smaller on a 568-point screen (rows keep their heights).
    static bool isSmallScreen();

private:
    platform::Button* reAccountAvator_;
    platform::Label* reAccountName_;
    platform::Button* myAvator_;
    platform::Label* commentTime_;
    QWidget* seperator_;
};
