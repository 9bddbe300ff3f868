#pragma once

#include <QSizeF>

#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A grid cell of the Home and Life link grids: an icon centred above its title, on white. The
// two tabs' cells are this layout under their own names.
class ZTIconTitleCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZTIconTitleCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // A quarter of the screen's width by 112 points.
    static QSizeF size();
    // The grids' layout: four columns of these cells with no spacing, a short last row kept to
    // the columns instead of spread across the width.
    static platform::FlowLayout gridLayout();

    platform::ImageView* iconImageView() const { return icon_; }
    platform::Label* titleLabel() const { return title_; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ImageView* icon_;
    platform::Label* title_;
};
