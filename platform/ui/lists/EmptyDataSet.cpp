/*
 * Builds the empty-list placeholder: setContent fills its three labels and hides each one left
 * empty, and place stacks the shown ones as one centred block whenever the content or the size
 * changes.
 */
#include "platform/ui/lists/EmptyDataSet.h"

#include <QLabel>

namespace platform {
namespace {
QLabel* makeLabel(QWidget* parent, int pixelSize) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(153, 153, 153));
    l->setPalette(p);
    return l;
}
constexpr int kMargin = 20;
constexpr int kGap = 11;
}  // namespace

EmptyDataSetView::EmptyDataSetView(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to the list underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignCenter);
    title_ = makeLabel(this, 27);
    detail_ = makeLabel(this, 17);
}

void EmptyDataSetView::setContent(const QPixmap& image, const QString& title,
                                  const QString& description) {
    image_->setPixmap(image);
    image_->setVisible(!image.isNull());
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    detail_->setText(description);
    detail_->setVisible(!description.isEmpty());
    title_->setAccessibleName(title);
    place();
}

void EmptyDataSetView::resizeEvent(QResizeEvent*) {
    place();
}

void EmptyDataSetView::place() {
    // Labels span the width less a 20-point margin on each side, and never go below zero.
    const int w = std::max(0, width() - 2 * kMargin);
    QList<QWidget*> parts;
    QList<int> heights;
    for (QLabel* l : {image_, title_, detail_}) {
        if (l->isHidden()) continue;
        parts << l;
        // The image takes its pixmap's own height; a text label takes the height its wrapped text
        // needs at width w.
        heights << (l == image_ ? l->pixmap().height() : l->heightForWidth(w));
    }
    int total = 0;
    for (int h : heights) total += h;
    total += std::max<qsizetype>(0, parts.size() - 1) * kGap;
    // Example: heights 100, 33 and 40 plus two gaps of 11 total 195, so in a 400-high view the
    // stack starts at y 102.
    int y = (height() - total) / 2;
    for (int i = 0; i < parts.size(); ++i) {
        parts[i]->setGeometry(kMargin, y, w, heights[i]);
        y += heights[i] + kGap;
    }
}

}  // namespace platform
