#include "platform/ui/pickers/AssetPickerController.h"

#include <QLabel>
#include <QPainter>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/EmptyDataSet.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/Window.h"

namespace platform {
namespace {

constexpr int kBarHeight = 64;
// The bar's buttons and title, in points.
constexpr int kStatusBarPt = 20;
constexpr int kButtonInsetPt = 8;
constexpr int kBarButtonHeightPt = 44;
constexpr int kCancelWidthPt = 60;
constexpr int kDoneWidthPt = 80;
constexpr int kTitleLeftPt = 70;
constexpr int kTitleRightPt = 90;
const QColor kBarColor(34, 34, 34);
constexpr int kColumns = 4;
constexpr qreal kSpacing = 2;
const QString kUnreadablePhoto = QStringLiteral("无法读取这张照片");
constexpr int kThumbnailSide = 200;
// Thumbnails kept for scrolling back: a few screens of them.
constexpr qsizetype kThumbnailBytes = 8 * 1024 * 1024;
const QColor kPlaceholderColor(238, 238, 238);

AssetPickerController::SelectionRule& ruleSlot() {
    static AssetPickerController::SelectionRule rule = &AssetPickerController::defaultSelectionRule;
    return rule;
}

// The round tick over a selected photo.
class TickView : public QWidget {
public:
    explicit TickView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(9, 187, 7));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 11.5), QPointF(9.5, 15), QPointF(16, 8)}));
    }
};

// A photo of the grid: the thumbnail filling the cell, a tick in the corner when selected.
class PhotoCell : public CollectionViewCell {
public:
    explicit PhotoCell(const QString& id) : CollectionViewCell(id) {
        setReadsAsToggle(true);  // picked and put back by taps, its tick said as checked
        // The grey square shows until the thumbnail arrives.
        setBackgroundColor(contentView(), kPlaceholderColor);
        image = new ImageView(contentView());
        image->setContentMode(ImageView::ContentMode::AspectFill);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        tick = new TickView(contentView());
        tick->hide();
        reading = new ActivityIndicatorView(contentView());
        reading->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSelected(bool selected) override {
        CollectionViewCell::setSelected(selected);
        tick->setVisible(selected);
    }
    // The wheel over a tapped photo while it is read.
    void setReading(bool on) {
        if (on == reading->isAnimating()) return;
        if (on)
            reading->startAnimating();
        else
            reading->stopAnimating();
    }
    void prepareForReuse() override {
        image->setImage(Image());
        setReading(false);
    }
    ImageView* image;
    QWidget* tick;
    ActivityIndicatorView* reading;

protected:
    void resizeEvent(QResizeEvent* e) override {
        CollectionViewCell::resizeEvent(e);
        image->setGeometry(rect());
        tick->setGeometry(width() - 26, 4, 22, 22);
        const QSize wheel = reading->sizeHint();
        reading->setGeometry(
            QRect(QPoint(), wheel).translated(rect().center() - QRect(QPoint(), wheel).center()));
    }
};

}  // namespace

class AssetPickerController::Grid : public CollectionViewDataSource,
                                    public CollectionViewDelegate,
                                    public EmptyDataSetSource {
public:
    explicit Grid(AssetPickerController* picker) : picker_(picker) {}
    int numberOfItems(CollectionView*, int) override { return int(picker_->assets_.size()); }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& ip) override {
        auto* cell = static_cast<PhotoCell*>(view->dequeueReusableCell("PHOTO", ip));
        // A screen reader reads the photo by its place; its tick as the cell's checked state.
        cell->setAccessibleName(
            QStringLiteral("照片 %1，共 %2 张").arg(ip.item() + 1).arg(picker_->assets_.size()));
        picker_->showThumbnail(ip.item(), cell->image);
        cell->setSelected(picker_->selected_.contains(ip.item()));
        cell->setReading(picker_->isReading(ip.item()));
        return cell;
    }
    QSizeF sizeForItem(CollectionView* view, const IndexPath&) override {
        const qreal side = std::floor((view->width() - (kColumns + 1) * kSpacing) / kColumns);
        return {side, side};
    }
    void didSelectItem(CollectionView*, const IndexPath& ip) override {
        picker_->tapAsset(ip.item());
    }
    QString titleForEmptyDataSet(ScrollView*) override { return QStringLiteral("没有照片"); }
    // Not while the photos are still being listed.
    bool emptyDataSetShouldDisplay(ScrollView*) override { return picker_->listed_; }

private:
    AssetPickerController* picker_;
};

AssetPickerController::AssetPickerController(QObject* parent)
    : ViewController(parent), folder_(paths::picturesDir()), thumbnails_(kThumbnailBytes) {
    setTitle(QStringLiteral("所有照片"));
}

AssetPickerController::~AssetPickerController() {
    delete gridSource_;
}

void AssetPickerController::setDelegate(AssetPickerControllerDelegate* delegate) {
    delegate_ = delegate;
}

AssetPickerControllerDelegate* AssetPickerController::delegate() const {
    return delegate_.get();
}

void AssetPickerController::setSelectionRule(SelectionRule rule) {
    ruleSlot() =
        rule ? std::move(rule) : SelectionRule(&AssetPickerController::defaultSelectionRule);
}

AssetPickerController::SelectionRule AssetPickerController::selectionRule() {
    return ruleSlot();
}

bool AssetPickerController::defaultSelectionRule(AssetPickerController* picker,
                                                 const Asset& asset) {
    return picker->selectionFilterAccepts(asset) &&
           picker->selectedCount() < picker->maximumNumberOfSelection();
}

QList<Asset> AssetPickerController::selectedAssets() const {
    QList<Asset> out;
    for (int i : selected_) out.append(assets_[i]);
    return out;
}

void AssetPickerController::loadView() {
    auto* root = new QWidget();
    setBackgroundColor(root, Qt::white);

    auto* bar = new QWidget(root);
    bar->setObjectName("assetPickerBar");
    setBackgroundColor(bar, kBarColor);

    auto* cancelButton = new Button(bar);
    cancelButton->setTitle(QStringLiteral("取消"));
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { cancel(); });
    doneButton_ = new Button(bar);
    doneButton_->setTitle(QStringLiteral("完成"));
    doneButton_->setTitleColor(QColor(255, 255, 255, 110), Button::Disabled);
    connect(doneButton_, &QAbstractButton::clicked, this, [this] { finishPicking(); });
    titleLabel_ = new QLabel(title(), bar);
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(boldSystemFont(17));
    QPalette tp = titleLabel_->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    titleLabel_->setPalette(tp);

    grid_ = new CollectionView(root);
    grid_->setObjectName("assetGrid");
    grid_->registerCellClass<PhotoCell>("PHOTO");
    grid_->setAlwaysBounceVertical(true);

    // The bar: cancel on the left, done on the right, the title between, under the status bar.
    followGeometry(
        {root}, this,
        [root, bar, cancel = cancelButton, done = doneButton_, title = titleLabel_, grid = grid_] {
            const int w = root->width();
            bar->setGeometry(0, 0, w, kBarHeight);
            cancel->setGeometry(kButtonInsetPt, kStatusBarPt, kCancelWidthPt, kBarButtonHeightPt);
            done->setGeometry(w - kButtonInsetPt - kDoneWidthPt, kStatusBarPt, kDoneWidthPt,
                              kBarButtonHeightPt);
            title->setGeometry(kTitleLeftPt, kStatusBarPt, w - kTitleLeftPt - kTitleRightPt,
                               kBarButtonHeightPt);
            grid->setGeometry(0, kBarHeight, w, std::max(0, root->height() - kBarHeight));
        });
    root->resize(Window::logicalScreenSize());
    setView(root);
}

void AssetPickerController::viewDidLoad() {
    gridSource_ = new Grid(this);
    FlowLayout layout;
    layout.minimumInteritemSpacing = kSpacing;
    layout.minimumLineSpacing = kSpacing;
    layout.sectionInset = {kSpacing, kSpacing, kSpacing, kSpacing};
    // Columns: a last line that is not full keeps them, from the left, as photo pickers do.
    layout.leftAligned = true;
    grid_->setDataSource(gridSource_);
    grid_->setDelegate(gridSource_);
    grid_->setEmptyDataSetSource(gridSource_);
    grid_->setFlowLayout(layout);
    grid_->reloadData();
    updateTitle();
    // The photos are listed from their headers on a picture thread (a folder of camera photos
    // takes a while to walk), and the grid fills once they are.
    dispatch::decodingThenMain<QList<Asset>>(
        this, [folder = folder_] { return Asset::assetsInFolder(folder); },
        [this](QList<Asset> assets) {
            assets_ = std::move(assets);
            listed_ = true;
            grid_->reloadData();
        });
}

void AssetPickerController::showThumbnail(int index, ImageView* view) {
    if (const Image* made = thumbnails_.object(index)) {
        view->setImage(*made);
        return;
    }
    view->setImage(Image());
    if (thumbnailing_.contains(index)) return;
    thumbnailing_.insert(index);
    const Asset asset = assets_[index];
    dispatch::decodingThenMain<QImage>(
        this, [asset] { return asset.aspectRatioThumbnailPicture(kThumbnailSide); },
        [this, index](QImage picture) {
            thumbnailing_.remove(index);
            if (picture.isNull()) return;
            const Image thumbnail(std::move(picture));
            const QPixmap& pixels = thumbnail.pixmap();
            thumbnails_.insert(index, new Image(thumbnail),
                               std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() *
                                                          pixels.depth() / 8));
            // The cell in sight for the photo now (a reused cell may show another one).
            if (auto* cell = static_cast<PhotoCell*>(grid_->cellForItem({0, index})))
                cell->image->setImage(thumbnail);
        });
}

void AssetPickerController::updateTitle() {
    if (!doneButton_) return;
    doneButton_->setTitle(selected_.isEmpty() ? QStringLiteral("完成")
                                              : QStringLiteral("完成(%1)").arg(selected_.size()));
    doneButton_->setEnabled(!selected_.isEmpty());
}

bool AssetPickerController::tapAsset(int index) {
    if (index < 0 || index >= assets_.size() || reading_.contains(index)) return false;
    if (selected_.contains(index)) {
        selected_.removeAll(index);
        assets_[index].keepFullScreenPicture({}, {});
    } else if (ruleSlot()(this, assets_[index])) {
        readThenSelect(index);
    }
    showSelection(index);
    return selected_.contains(index);
}

// Every picker hands its photos over from here: one the reader refuses is never chosen. The photo
// is read as it will be handed over (fitted to the screen) on a picture thread, its cell showing
// the wheel meanwhile. The photos read are taken in the order they were tapped, the rule asked
// again for each (others may have been chosen since its tap).
void AssetPickerController::readThenSelect(int index) {
    reading_.append(index);
    if (auto* cell = static_cast<PhotoCell*>(grid_ ? grid_->cellForItem({0, index}) : nullptr))
        cell->setReading(true);
    const QSize pixels = Asset::fullScreenPixels(Window::logicalScreenSize());
    dispatch::decodingThenMain<QImage>(
        this, [asset = assets_[index], pixels] { return asset.fullScreenPicture(pixels); },
        [this, index, pixels](QImage picture) {
            const bool readable = !picture.isNull();
            // Kept for the hand-over, which then reads nothing on the main thread.
            if (readable) assets_[index].keepFullScreenPicture(pixels, std::move(picture));
            read_.insert(index, readable);
            while (!reading_.isEmpty() && read_.contains(reading_.first())) {
                const int next = reading_.takeFirst();
                takeRead(next, read_.take(next));
            }
        });
}

void AssetPickerController::takeRead(int index, bool readable) {
    if (auto* cell = static_cast<PhotoCell*>(grid_ ? grid_->cellForItem({0, index}) : nullptr))
        cell->setReading(false);
    if (!readable) {
        ProgressHUD::shared().showError(kUnreadablePhoto);
    } else if (!closing_ && !selected_.contains(index) && ruleSlot()(this, assets_[index])) {
        selected_.append(index);
    }
    showSelection(index);
}

void AssetPickerController::showSelection(int index) {
    if (grid_) {
        if (CollectionViewCell* cell = grid_->cellForItem({0, index}))
            cell->setSelected(selected_.contains(index));
    }
    updateTitle();
}

void AssetPickerController::finishPicking() {
    if (closing_) return;
    closing_ = true;
    if (AssetPickerControllerDelegate* d = delegate())
        d->assetPickerDidFinishPicking(this, selectedAssets());
    // A grid that is part of another screen (the library of ImagePickerController) leaves the
    // closing to that screen, which may still be reading the photo it hands over.
    if (!parentViewController()) dismissViewController(true);
}

void AssetPickerController::cancel() {
    if (closing_) return;
    closing_ = true;
    if (AssetPickerControllerDelegate* d = delegate()) d->assetPickerDidCancel(this);
    dismissViewController(true);
}

}  // namespace platform
