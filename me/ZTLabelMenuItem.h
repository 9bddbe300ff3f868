#pragma once

#include "platform/foundation/Weak.h"

#include "core/model/ZTLableItem.h"
#include "me/ZTBaseMenuItem.h"
#include "platform/json/JsonModel.h"
#include "platform/ui/lists/CollectionView.h"

namespace platform {
class Label;
}

// Told of the label row's new height, so the stack can be laid out again from it.
class ZTLabelMenuItemDelegate : public platform::Trackable {
public:
    virtual ~ZTLabelMenuItemDelegate() = default;
    virtual void labelMenuItemContentChange(double height) = 0;
};

// The profile's label row "个性标签": the labels as chips in left-aligned lines on the right,
// the row as tall as they are (their height plus 30). The height is worked out as soon as the
// chips are known, at creation and at every re-bind with labels, and reported once; a row
// made without labels is 100 high, and a re-bind without labels changes nothing. The chips take
// no tap of their own: a tap anywhere on the row is the row's.
class ZTLabelMenuItem : public ZTBaseMenuItem,
                        public platform::CollectionViewDataSource,
                        public platform::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit ZTLabelMenuItem(platform::ModelList<ZTLableItem> labelItems,
                             QWidget* parent = nullptr);

    void setDelegate(ZTLabelMenuItemDelegate* delegate) { delegate_ = delegate; }
    void bindModel(platform::ModelList<ZTLableItem> labelItems);
    const platform::ModelList<ZTLableItem>& labelItems() const { return labelItems_; }
    platform::CollectionView* labelView() const { return labelView_; }

    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView* collectionView,
                       const platform::IndexPath& indexPath) override;

    void layoutSubviews() override;

private:
    // The chips' width: the row less the title and the margins.
    int chipsWidth() const;
    void fitToChips(bool report);

    platform::Weak<ZTLabelMenuItemDelegate> delegate_;
    platform::ModelList<ZTLableItem> labelItems_;
    platform::Label* titleView_;
    platform::CollectionView* labelView_;
};
