#pragma once

#include "platform/ui/lists/TableViewCell.h"

class ZTNews;
namespace platform {
class Label;
}

// A campus news row: the title, and under it "来自 <source> <time>" as the server wrote them.
class ZTHomeNewsCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ZTHomeNewsCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static qreal height() { return 55; }
    // The second line for a source and a time.
    static QString fromLine(const QString& from, const QString& time);

    platform::Label* titleLabel() const { return titleLabel_; }
    platform::Label* formLabel() const { return formLabel_; }
    QWidget* seperator() const { return seperator_; }

    void reset();
    void bindModel(const ZTNews& news);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Label* titleLabel_;
    platform::Label* formLabel_;
    QWidget* seperator_;
};
