#pragma once

#include "platform/foundation/Weak.h"

#include <QWidget>

namespace platform {
class Button;
}
class ZTSquareNewInfosCell;

class ZTSquareNewInfosCellDelegate : public platform::Trackable {
public:
    virtual ~ZTSquareNewInfosCellDelegate() = default;
    virtual void squareNewInfosCellClick(ZTSquareNewInfosCell* cell) { Q_UNUSED(cell); }
};

// The header above the feed that tells how many new messages wait: one stretchable button
// "   %ld条新消息   " centred in a 60-point band. (A plain view, whatever its name says.)
class ZTSquareNewInfosCell : public QWidget {
    Q_OBJECT
public:
    // The header as its interface file lays it out.
    static ZTSquareNewInfosCell* fromInterfaceFile(QWidget* parent = nullptr);

    static double height() { return 60.0; }
    // The button's title for a count of new messages.
    static QString titleForCount(qint64 count);

    void setDelegate(ZTSquareNewInfosCellDelegate* delegate) { delegate_ = delegate; }
    platform::Button* infoButton() const { return infoButton_; }
    void bind(qint64 count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit ZTSquareNewInfosCell(QWidget* parent = nullptr);
    void infoButtonClick();
    void centreButton();

    platform::Weak<ZTSquareNewInfosCellDelegate> delegate_;
    platform::Button* infoButton_;
};
