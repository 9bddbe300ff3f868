/*
 * Builds the shared widgets and layouts of the account screens: padded form fields with their
 * backgrounds, labels, step heads, the column layouts of the forms, a root scroll view and a
 * background-tap hook. BackgroundTap is an event filter parented to the view it watches, so it is
 * destroyed with that view, and it calls its function only while a separate context object still
 * exists. roundedField draws its rounded white background once and gives that one image to every
 * field it makes.
 */
#include "account/AccountUi.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSize>

#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ui/UITextFieldExtension.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/lists/ScrollView.h"

namespace account {

namespace {

// The corners of the change screens' fields.
constexpr int kRoundedCornerPt = 5;

// Calls a function on a mouse release delivered to the watched view; as the view's child it needs
// no other owner.
class BackgroundTap : public QObject {
public:
    BackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn)
        : QObject(view), context_(context), fn_(std::move(fn)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The context_ check stops the call once the context object is destroyed; fn_ is also
        // checked in case it is empty.
        if (event->type() == QEvent::MouseButtonRelease && watched == parent() && context_ && fn_)
            fn_();
        // Returning false lets the view still handle the release itself.
        return false;
    }

private:
    // QPointer reads null once the context object is destroyed, which is what stops fn_ after its
    // screen is gone.
    QPointer<const QObject> context_;
    std::function<void()> fn_;
};

}  // namespace

platform::ScrollView* rootScrollView(QWidget* view) {
    auto* scroll = new platform::ScrollView(view);
    scroll->setObjectName(QStringLiteral("rootView"));
    // The content stays as large as the scroll view.
    platform::followGeometry({scroll}, scroll,
                             [scroll] { scroll->setContentSize(QSizeF(scroll->size())); });
    platform::Column(view).fill(scroll);
    // Sets the content size once now, before any geometry change has run the follow callback.
    scroll->setContentSize(QSizeF(view->size()));
    return scroll;
}

void endEditing(QWidget* view) {
    platform::endEditing(view);
}

void onBackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn) {
    // The filter is parented to view in its constructor, so the view deletes it.
    new BackgroundTap(view, context, std::move(fn));
}

ZTInputTextField* formField(const QString& placeholder, QWidget* parent) {
    auto* field = new ZTInputTextField(parent);
    field->setPlaceholderText(placeholder);
    UITextFieldExtension::addPadding(field);
    field->setBackground(Constant::inputBackgroundImage());
    return field;
}

platform::Column signInForm(QWidget* parent, QWidget* first, QWidget* second, QWidget* button) {
    platform::Column column(parent, kSignInForm);
    column.gap(kTopGapPt).row(first).gap(kFieldGapPt).row(second).gap(kButtonGapPt).row(button);
    return column;
}

platform::Label* changeLabel(const QString& text, int points, QSize size, QWidget* parent) {
    auto* label = new platform::Label(text, parent);
    label->setFont(platform::systemFont(points));
    label->setFixedSize(size);
    return label;
}

platform::Column& addLabelledField(platform::Column& column, QWidget* label, QWidget* field) {
    return column.gap(kLabelGapPt).left(label).gap(kLabelGapPt).row(field);
}

ZTInputTextField* roundedField(const QString& placeholder, QWidget* parent) {
    // Built on the first call only, under the static initialisation rule, and shared by every
    // rounded field.
    static const platform::Image white = [] {
        // A white square with rounded corners, stretched between its corners.
        constexpr int side = 4 * kRoundedCornerPt;
        // side is 4 × 5 = 20 points, so the stretch point at 10, 10 lies between the 5-point
        // corners.
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // Cleared to transparent so the area outside the rounded corners stays see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(0, 0, side, side), kRoundedCornerPt, kRoundedCornerPt);
        // The painter is ended before the image is handed on, so the drawing is complete.
        painter.end();
        return platform::Image(image).stretchable(side / 2, side / 2);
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

platform::ImageView* addStepHead(platform::Column& column, QWidget* title, QWidget* hint,
                                 const QString& picture, StepHead gaps) {
    // The picture is parented to the title's parent widget, so the title must already have a
    // parent.
    auto* image = new platform::ImageView(platform::Image::named(picture), title->parentWidget());
    // Fixed at the image's own size so the column does not stretch it.
    image->setFixedSize(image->sizeHint());
    column.gap(gaps.top)
        .centred(title)
        .gap(gaps.hintGap)
        .centred(hint)
        .gap(gaps.pictureGap)
        .centred(image);
    return image;
}

platform::Label* plainStepTitle(const QString& text, QWidget* parent) {
    auto* title = new platform::Label(text, parent);
    title->setFont(platform::systemFont(look::kHeadingFontPt));
    return title;
}

platform::Label* plainStepHint(const QString& text, QWidget* parent) {
    auto* hint = new platform::Label(text, parent);
    hint->setFont(platform::systemFont(look::kFinePrintFontPt));
    hint->setTextColor(look::platformGrayColor());
    return hint;
}

}  // namespace account
