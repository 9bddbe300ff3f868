#pragma once

#include <QList>
#include <QWidget>

#include "core/ui/ZTFetchImage.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/lists/CollectionView.h"
#include "square/ZTSquareImageBrowerCell.h"

class ZTSquareImageBrowerDelegate : public platform::Trackable {
public:
    // The photo at `index` was deleted in the preview.
    virtual void squareImageBrowerDeleteButtionClickWithIndex(qint64 index) { Q_UNUSED(index); }
};

// The preview of the photos chosen for a new topic: a black view over the compose screen's
// navigation controller (bar included), one page per photo, swiped sideways, page dots when there
// are two or more, a delete button on each page when deleteable; a tap closes it. It keeps its
// own copy of the list and reports each delete by index, so the opener deletes the same photo.
class ZTSquareImageBrower : public QWidget,
                            public platform::CollectionViewDataSource,
                            public ZTSquareImageBrowerCellDelegate {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("kIMAGE_CELL");
    static constexpr int kDotsBottom = 20;

    ZTSquareImageBrower(const QRect& frame, const QList<ZTFetchImage>& imagePaths, qint64 openIndex,
                        QWidget* parent = nullptr);

    bool deleteable() const { return deleteable_; }
    void setDeleteable(bool on) { deleteable_ = on; }
    // Not owned; when it is also a QObject it is dropped once that is gone.
    void setDelegate(ZTSquareImageBrowerDelegate* delegate);

    // Shows it (add it to its superview first): the pager on the open page, the dots, the tap.
    void pop();
    // Takes it away and deletes it.
    void dismiss();

    const QList<ZTFetchImage>& images() const { return images_; }
    qint64 index() const { return index_; }
    platform::CollectionView* imageBrower();
    // Null until pop() made them (never with one photo).
    platform::PageControl* pageControler() const { return pageControler_; }

    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    void squareImageBrowerCellDeleteButtonClickWithIndexPath(qint64 row) override;

private:
    ZTSquareImageBrowerDelegate* delegate() const;
    void placeDots();

    QList<ZTFetchImage> images_;
    qint64 index_;
    bool deleteable_ = false;
    platform::Weak<ZTSquareImageBrowerDelegate> delegate_;
    platform::CollectionView* imageBrower_ = nullptr;
    platform::PageControl* pageControler_ = nullptr;  // a child of the browser
};
