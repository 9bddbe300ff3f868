#pragma once

#include <QColor>
#include <QList>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>

namespace platform {

class LaidOutText;

// The platform label: plain text only (text from a server or a person is never read as
// markup), coloured or restyled ranges through text formats, a number of lines (0: as many as
// the text needs), text centred vertically in the bounds. It lays text out with the same
// function as sizeWithWidth, so a row measured with it is as tall as the label shows.
class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor textColor() const { return color_; }
    void setTextColor(const QColor& color);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment horizontal);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    // Ranges of the text drawn with their own format (colour, font).
    void setFormats(const QList<QTextLayout::FormatRange>& formats);
    const QList<QTextLayout::FormatRange>& formats() const { return formats_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return lines_ != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // What the text, font, formats or lines changed: the layouts kept for them go.
    void relayout();

    QString text_;
    QColor color_ = QColor(0, 0, 0);
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int lines_ = 1;
    QList<QTextLayout::FormatRange> formats_;
    // The text laid out at the width it was last painted at, and its size on one line: a list
    // that scrolls repaints and places its labels every frame, with text that did not change.
    mutable std::unique_ptr<LaidOutText> painted_;
    mutable std::optional<QSize> sizeHint_;
};

}  // namespace platform
