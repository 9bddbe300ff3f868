#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <optional>

#include "platform/image/Image.h"

namespace platform {

// The platform button: a title, an image and a background image per state (a state without
// its own value shows the normal one), edge insets for content, image and title, and a touch
// area that subclasses may grow beyond the bounds (pointInside).
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

    explicit Button(QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = Normal);
    QString title(State state = Normal) const { return titles_.value(state); }
    void setTitleColor(const QColor& color, State state = Normal);
    QColor titleColor(State state = Normal) const { return titleColors_.value(state); }
    void setImage(const Image& image, State state = Normal);
    Image image(State state = Normal) const { return images_.value(state); }
    void setBackgroundImage(const Image& image, State state = Normal);
    Image backgroundImage(State state = Normal) const { return backgrounds_.value(state); }
    void setTitleFont(const QFont& font);
    // A title too wide for the button (beside its image) is drawn in a smaller font, down to
    // `scale` times the title font, as a phone's label shrinks to fit; past that floor it ends in
    // "…". 1, the default, keeps the font.
    void setMinimumTitleScale(qreal scale);
    qreal minimumTitleScale() const { return minimumTitleScale_; }
    // The font the title is drawn in now: the title font, or the smaller one it fits in.
    QFont shownTitleFont() const;

    // Insets: left, top, right, bottom, in points (negative values move outwards).
    void setContentEdgeInsets(const QMarginsF& m);
    QMarginsF contentEdgeInsets() const { return contentInsets_; }
    void setImageEdgeInsets(const QMarginsF& m);
    QMarginsF imageEdgeInsets() const { return imageInsets_; }
    void setTitleEdgeInsets(const QMarginsF& m);
    QMarginsF titleEdgeInsets() const { return titleInsets_; }

    // A form's main button: Return in the form's last field presses it.
    bool isDefault() const { return default_; }
    void setDefault(bool isDefault) { default_ = isDefault; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // What the selected state is to a screen reader, which says it as the button takes the focus
    // and as it changes: a chosen item (the default), a toggle that is on (a liked topic's like,
    // read as a check box), or the one chosen of a group (a sheet's choices, read as radio
    // buttons).
    enum class SelectionReading { Selected, Toggle, Choice };
    void setSelectionReading(SelectionReading reading);
    SelectionReading selectionReading() const { return reading_; }
    // A button that takes no press for now (a code asked for a moment ago) but stays where the
    // keys reach it: drawn in its disabled state, read as unavailable with the title it shows, and
    // refusing taps, keys and a screen reader's press, while it keeps its Tab stop and its focus
    // (Qt's disabled widgets leave the Tab chain). Available again, it reads as available.
    void setAvailable(bool available);
    // Whether a press does something now: enabled, and not made unavailable.
    bool isAvailable() const { return available_ && isEnabled(); }
    bool isHighlighted() const { return isDown(); }
    // The state shown now and what it shows.
    State currentState() const;
    QString currentTitle() const;
    QColor currentTitleColor() const;
    Image currentImage() const;
    Image currentBackgroundImage() const;
    // Where image and title are drawn (bounds coordinates).
    QRectF imageRect() const;
    QRectF titleRect() const;

    // Whether a touch at `point` (bounds coordinates) belongs to the button.
    virtual bool pointInside(const QPointF& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // For a pointInside that reaches beyond the bounds: touches that land on the parent just
    // outside the button are handed to the button.
    void setTouchAreaMayExceedBounds(bool exceeds);

private:
    template <typename T>
    T lookup(const QHash<int, T>& values) const;
    QSizeF titleSize() const;
    QSizeF titleSize(const QFont& font) const;
    // The title as drawn in the state and bounds it was worked out for: its font and its size in
    // that font.
    struct ShownTitle {
        State state;
        QSize bounds;
        QFont font;
        QSizeF size;
    };
    const ShownTitle& shownTitle() const;
    // The titles, images, font, insets or smallest scale changed: the shown title is worked out
    // again.
    void dropShownTitle() { shownTitle_.reset(); }
    // Where the image and a title of size `ts` go (bounds coordinates).
    QRectF imageRectFor(const QSizeF& ts) const;
    QRectF titleRectFor(const QSizeF& ts) const;
    // Redraws and brings the accessible name in line with the title shown.
    void stateChanged();

    QHash<int, QString> titles_;
    QHash<int, QColor> titleColors_;
    QHash<int, Image> images_;
    QHash<int, Image> backgrounds_;
    QMarginsF contentInsets_, imageInsets_, titleInsets_;
    qreal minimumTitleScale_ = 1;
    bool selected_ = false;
    bool available_ = true;
    SelectionReading reading_ = SelectionReading::Selected;
    bool default_ = false;
    bool exceeds_ = false;
    bool redirecting_ = false;
    QPointer<QWidget> watchedParent_;
    QString titleName_;  // the accessible name last taken from the title
    // The font search lays the title out once per step; a list that scrolls repaints its buttons
    // every frame with nothing changed, so its answer is kept until an input changes.
    mutable std::optional<ShownTitle> shownTitle_;
};

}  // namespace platform
