#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Weak.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/lists/CellReuse.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/ScrollView.h"

namespace platform {

class CollectionView;

class CollectionViewDataSource : public Trackable {
public:
    virtual int numberOfSections(CollectionView* collectionView) {
        Q_UNUSED(collectionView);
        return 1;
    }
    virtual int numberOfItems(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItem(CollectionView* collectionView,
                                            const IndexPath& indexPath) = 0;
};

class CollectionViewDelegate : public Trackable {
public:
    // The flow layout's itemSize unless overridden.
    virtual QSizeF sizeForItem(CollectionView* collectionView, const IndexPath& indexPath);
    virtual void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
    }
};

// The platform's flow layout, vertical flow: items fill a line from the left, a line holds as
// many items as fit with at least the minimum spacing between them, and the room left over is
// spread between the items of the line (a line of one item is centred). Lines are at least
// minimumLineSpacing apart; items of different heights are centred in their line.
struct FlowLayout {
    QSizeF itemSize{50, 50};
    qreal minimumInteritemSpacing = 10;
    qreal minimumLineSpacing = 10;
    EdgeInsets sectionInset;
    // Lines start at the left edge with the items exactly the minimum spacing apart, instead of
    // spreading the spare room between them.
    bool leftAligned = false;
    // Horizontal: the same flow turned on its side (items fill a column from the top, columns
    // follow each other to the right; the interitem spacing is along a column, the line spacing
    // between columns), and the content grows sideways.
    enum class ScrollDirection { Vertical, Horizontal };
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
};

// The flow layout for tags and chips: each line starts at the left edge, items and lines 10
// points apart, no inset. The content height (the view's contentSizeChanged) is the bottom of
// the last line.
struct LeftAlignedFlowLayout : FlowLayout {
    LeftAlignedFlowLayout() {
        minimumInteritemSpacing = 10;
        minimumLineSpacing = 10;
        leftAligned = true;
    }
};

// A grid of reusable item widgets laid out by a FlowLayout.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    // Neither is owned; one that is destroyed is never called again (the getters read null).
    void setDataSource(CollectionViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }
    CollectionViewDataSource* dataSource() const { return dataSource_.get(); }
    CollectionViewDelegate* delegate() const { return delegate_.get(); }

    const FlowLayout& flowLayout() const { return layout_; }
    void setFlowLayout(const FlowLayout& layout);

    using CellFactory = std::function<CollectionViewCell*(const QString& reuseIdentifier)>;
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    template <typename T>
    void registerCellClass(const QString& reuseIdentifier) {
        registerCell(reuseIdentifier, [](const QString& id) { return new T(id); });
    }
    // A pooled cell, else a new one of the registered factory (nullptr, logged, when none).
    CollectionViewCell* dequeueReusableCell(const QString& reuseIdentifier,
                                            const IndexPath& indexPath);

    void reloadData();
    // The data source must already count the new items; the items after them move along.
    void insertItems(const QList<IndexPath>& indexPaths);
    // The data source must already leave the items out.
    void deleteItems(const QList<IndexPath>& indexPaths);

    int numberOfSections() const { return int(frames_.size()); }
    int numberOfItems(int section) const;
    QRectF frameForItem(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForItemAt(QPointF contentPoint) const;
    // Moves the content at once, as little as brings the item wholly in sight (a page-sized item:
    // onto its page); nothing when it already is or when there is no such item.
    void scrollToItem(const IndexPath& indexPath);
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;

    // What a tap on an item does: tells the delegate (a screen reader's press on the item's
    // cell comes here too).
    void tapCell(const IndexPath& indexPath);
    // A list that lets touches through to what is under it (Qt::WA_TransparentForMouseEvents)
    // gives its cells no action either.
    bool tapsCells() const { return delegate_ && !testAttribute(Qt::WA_TransparentForMouseEvents); }
    // The item a cell in view stands for.
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const {
        return cells_.indexPathOf(cell);
    }
    QList<CollectionViewCell*> visibleCells() const;
    int createdCellCount() const { return cells_.created; }

    // Tab goes on to the items out of sight, one after another.
    bool focusBeyond(QWidget* from, bool forward) override;

protected:
    void layoutContent() override;
    void tapAt(QPointF contentPoint) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void measure();
    void recount();
    // The keyboard's moves (keyPressEvent, focusBeyond).
    CollectionViewCell* focusedCell() const;
    std::optional<IndexPath> itemBeside(IndexPath from, int step) const;

    Weak<CollectionViewDataSource> dataSource_;
    Weak<CollectionViewDelegate> delegate_;
    FlowLayout layout_;
    CellReuse<CollectionViewCell> cells_{"CollectionView"};
    std::vector<std::vector<QRectF>> frames_;
    bool laying_ = false;
    int measuredWidth_ = -1;
    int measuredHeight_ = -1;
};

}  // namespace platform
