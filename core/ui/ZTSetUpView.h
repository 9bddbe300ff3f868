#pragma once

#include <QString>
#include <QWidget>

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One row of the settings list: a title on the left, an arrow on the right and a value just left
// of the arrow. The texts reach the labels when the row draws itself, so a text set after the
// row was drawn shows only once it is drawn again.
class ZTSetUpView : public QWidget {
    Q_OBJECT
public:
    explicit ZTSetUpView(QWidget* parent = nullptr);

    QString titleText() const { return titleText_; }
    void setTitleText(const QString& text) { titleText_ = text; }
    QString phoneNum() const { return phoneNum_; }
    void setPhoneNum(const QString& text) { phoneNum_ = text; }
    // Names the row's action for the screen that handles its taps.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    platform::Label* titleLabel() const { return titleLabel_; }
    platform::Label* valueLabel() const { return valueLabel_; }
    platform::ImageView* arrowView() const { return arrow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QString titleText_;
    QString phoneNum_;
    int tag_ = 0;
    platform::Label* titleLabel_;
    platform::Label* valueLabel_;
    platform::ImageView* arrow_;
};
