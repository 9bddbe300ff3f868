/*
 * Holds the data of bar and tab items, and each setter emits changed so whatever shows the item
 * can redraw. A BarButtonItem runs its single action when trigger is called while it is enabled. A
 * NavigationItem reparents its left and right items to itself and forwards their changed signals
 * as its own.
 */
#include "platform/ui/controls/BarButtonItem.h"

#include <QPointer>

namespace platform {

BarButtonItem::BarButtonItem(const QString& title, QObject* parent)
    : QObject(parent), title_(title) {}

BarButtonItem::BarButtonItem(const Image& image, QObject* parent)
    : QObject(parent), image_(image) {}

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent), customView_(customView) {
    if (customView) customView->hide();
}

// customView_ is a QPointer, so a widget already destroyed elsewhere reads null and is skipped.
BarButtonItem::~BarButtonItem() {
    // The bar holds it as a child only while it shows it.
    if (customView_) customView_->deleteLater();
}

void BarButtonItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void BarButtonItem::setImage(const Image& image) {
    image_ = image;
    emit changed();
}

void BarButtonItem::setTintColor(const QColor& c) {
    tint_ = c;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    emit changed();
}

void BarButtonItem::setAction(const QObject* context, std::function<void()> action) {
    // The previous action is dropped first, so an item has at most one, and an empty function
    // leaves none. The context is the connection's receiver, so Qt removes the connection when the
    // context is destroyed.
    disconnect(action_);
    if (!action) return;
    action_ = connect(this, &BarButtonItem::triggered, context ? context : this,
                      [action = std::move(action)]() { action(); });
}

void BarButtonItem::trigger() {
    if (enabled_) emit triggered();
}

void NavigationItem::setTitle(const QString& t) {
    title_ = t;
    emit changed();
}

void NavigationItem::adopt(BarButtonItem* item) {
    if (!item) return;
    item->setParent(this);
    // UniqueConnection stops an item that is set twice from forwarding each change twice.
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    // The old item is deleted later unless it is the new item or also sits on the other side.
    if (left_ && left_ != item && left_ != right_) left_->deleteLater();
    left_ = item;
    adopt(item);
    emit changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    if (right_ && right_ != item && right_ != left_) right_->deleteLater();
    right_ = item;
    adopt(item);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBack_ = hides;
    emit changed();
}

void TabBarItem::setTitle(const QString& t) {
    title_ = t;
    emit changed();
}

void TabBarItem::setImage(const Image& i) {
    image_ = i;
    emit changed();
}

void TabBarItem::setSelectedImage(const Image& i) {
    selectedImage_ = i;
    emit changed();
}

void TabBarItem::setTitleColor(const QColor& c, bool selected) {
    (selected ? selectedColor_ : normalColor_) = c;
    emit changed();
}

}  // namespace platform
