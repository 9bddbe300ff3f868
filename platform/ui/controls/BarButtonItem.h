#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/image/Image.h"

namespace platform {

// An item of the navigation bar: a text or an image, tinted, that calls its action when tapped.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    explicit BarButtonItem(const QString& title, QObject* parent = nullptr);
    explicit BarButtonItem(const Image& image, QObject* parent = nullptr);
    // An item that shows a widget of its own (a button with gestures of its own); the item owns
    // the widget, the bar only shows it while the item is in sight.
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;
    QWidget* customView() const { return customView_.data(); }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    Image image() const { return image_; }
    void setImage(const Image& image);
    // An absent tint (invalid colour) takes the bar's tint.
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& c);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The action runs while `context` lives (the screen that made the item, as a rule).
    void setAction(const QObject* context, std::function<void()> action);
    // Taps the item as a person would (the bar's button calls it).
    void trigger();

signals:
    void changed();
    void triggered();

private:
    QString title_;
    Image image_;
    QColor tint_;
    bool enabled_ = true;
    QMetaObject::Connection action_;
    QPointer<QWidget> customView_;
};

// What a screen shows in the navigation bar while it is on top of the stack.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}

    // The bar's title; a null title shows the screen's own title.
    QString title() const { return title_; }
    void setTitle(const QString& t);
    BarButtonItem* leftBarButtonItem() const { return left_.data(); }
    BarButtonItem* rightBarButtonItem() const { return right_.data(); }
    // The item is kept by the navigation item (reparented to it).
    void setLeftBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItem(BarButtonItem* item);
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    void adopt(BarButtonItem* item);
    QString title_;
    QPointer<BarButtonItem> left_;
    QPointer<BarButtonItem> right_;
    bool hidesBack_ = false;
};

// A screen's entry in the tab bar: title, image, selected image and a title colour per state.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return title_; }
    void setTitle(const QString& t);
    Image image() const { return image_; }
    void setImage(const Image& i);
    Image selectedImage() const { return selectedImage_; }
    void setSelectedImage(const Image& i);
    // Colours of the title, unselected and selected (invalid: the bar's defaults).
    QColor titleColor(bool selected) const { return selected ? selectedColor_ : normalColor_; }
    void setTitleColor(const QColor& c, bool selected);

signals:
    void changed();

private:
    QString title_;
    Image image_;
    Image selectedImage_;
    QColor normalColor_;
    QColor selectedColor_;
};

}  // namespace platform
