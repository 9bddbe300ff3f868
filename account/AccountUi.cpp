#include "account/AccountUi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ui/UITextFieldExtension.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAdditions.h"

namespace account {

namespace {

class BackgroundTap : public QObject {
public:
    BackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn)
        : QObject(view), context_(context), fn_(std::move(fn)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched == parent() && context_ && fn_)
            fn_();
        return false;
    }

private:
    QPointer<const QObject> context_;
    std::function<void()> fn_;
};

// Keeps the scroll view's content as large as the scroll view.
class FillContent : public QObject {
public:
    explicit FillContent(platform::ScrollView* scroll) : QObject(scroll), scroll_(scroll) {
        scroll->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == scroll_ && event->type() == QEvent::Resize)
            scroll_->setContentSize(QSizeF(scroll_->size()));
        return false;
    }

private:
    platform::ScrollView* scroll_;
};

}  // namespace

platform::ScrollView* rootScrollView(QWidget* view) {
    auto* scroll = new platform::ScrollView(view);
    scroll->setObjectName(QStringLiteral("rootView"));
    new FillContent(scroll);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    scroll->setContentSize(QSizeF(view->size()));
    return scroll;
}

QColor platformGrayColor() {
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

void setBackgroundColor(QWidget* view, const QColor& color) {
    platform::setBackgroundColor(view, color);
}

void endEditing(QWidget* view) {
    platform::endEditing(view);
}

void onBackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn) {
    new BackgroundTap(view, context, std::move(fn));
}

ZTInputTextField* formField(const QString& placeholder, QWidget* parent) {
    auto* field = new ZTInputTextField(parent);
    field->setPlaceholderText(placeholder);
    UITextFieldExtension::addPadding(field);
    field->setBackground(Constant::inputBackgroundImage());
    return field;
}

ZTInputTextField* roundedField(const QString& placeholder, QWidget* parent) {
    static const platform::Image white = [] {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(0, 0, 20, 20), 5, 5);
        painter.end();
        return platform::Image(image).stretchable(10, 10);
    }();
    auto* field = new ZTInputTextField(parent);
    field->setPlaceholderText(placeholder);
    UITextFieldExtension::addPadding(field);
    field->setBackground(white);
    return field;
}

void useNumberPad(QLineEdit* field) {
    field->setInputMethodHints(Qt::ImhDigitsOnly);
}

void addRow(QBoxLayout* column, QWidget* widget, int height, int sides) {
    widget->setFixedHeight(height);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(sides, 0, sides, 0);
    row->addWidget(widget);
    column->addLayout(row);
}

void addLeft(QBoxLayout* column, QWidget* widget, int left) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(left, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch();
    column->addLayout(row);
}

void addCentred(QBoxLayout* column, QWidget* widget) {
    column->addWidget(widget, 0, Qt::AlignHCenter);
}

}  // namespace account
