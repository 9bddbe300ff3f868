#include "core/ui/ZTSetUpView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTSetUpView::ZTSetUpView(QWidget* parent) : QWidget(parent) {
    titleLabel_ = new platform::Label(this);
    titleLabel_->setFont(platform::systemFont(15));
    arrow_ = new platform::ImageView(platform::Image::named("sanj"), this);
    valueLabel_ = new platform::Label(this);
    valueLabel_->setFont(platform::systemFont(12));
    valueLabel_->setTextColor(Qt::black);
    place();
}

void ZTSetUpView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    bool changed = false;
    if (titleLabel_->text() != titleText_) {
        titleLabel_->setText(titleText_);
        changed = true;
    }
    if (valueLabel_->text() != phoneNum_) {
        valueLabel_->setText(phoneNum_);
        changed = true;
    }
    if (changed) place();
}

void ZTSetUpView::resizeEvent(QResizeEvent*) {
    place();
}

void ZTSetUpView::place() {
    const int h = height();
    titleLabel_->resize(titleLabel_->sizeHint());
    titleLabel_->move(15, (h - titleLabel_->height()) / 2);
    arrow_->setGeometry(width() - 15 - 8, (h - 15) / 2, 8, 15);
    valueLabel_->resize(valueLabel_->sizeHint());
    valueLabel_->move(arrow_->x() - 15 - valueLabel_->width(), (h - valueLabel_->height()) / 2);
}
