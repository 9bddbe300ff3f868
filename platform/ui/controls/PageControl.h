#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A row of dots, one a page, the current one highlighted.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    void setPageIndicatorColor(const QColor& c);
    void setCurrentPageIndicatorColor(const QColor& c);
    // The width the dots of n pages need (7-point dots, 16 points apart).
    static qreal widthForNumberOfPages(int pages);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int pages_ = 0;
    int current_ = 0;
    QColor color_ = QColor(255, 255, 255, 90);
    QColor currentColor_ = Qt::white;
};

}  // namespace platform
