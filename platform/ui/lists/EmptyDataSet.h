#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/foundation/Weak.h"

class QLabel;

namespace platform {

class ScrollView;

// The empty-list placeholder's data source: what a list shows while it has no rows or items.
// Every part is optional; a part left empty is not shown.
class EmptyDataSetSource : public Trackable {
public:
    virtual QString titleForEmptyDataSet(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
        return {};
    }
    virtual QString descriptionForEmptyDataSet(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
        return {};
    }
    virtual QPixmap imageForEmptyDataSet(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
        return {};
    }
    virtual bool emptyDataSetShouldDisplay(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
        return true;
    }
};

// The placeholder itself: image, title and description stacked in the middle of the list.
class EmptyDataSetView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyDataSetView(QWidget* parent = nullptr);
    void setContent(const QPixmap& image, const QString& title, const QString& description);
    QLabel* imageLabel() const { return image_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* detailLabel() const { return detail_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QLabel* image_;
    QLabel* title_;
    QLabel* detail_;
};

}  // namespace platform
