/*
 * Runs the post-a-topic screen: a text field on a white panel and, for the photo kind only, a grid
 * of picked photos that ends with an add cell. The picked photos live in images_. The grid's item
 * count, the grid and panel heights, the preview and the post all read that list. Photos are added
 * through a fetch controller made on first use and removed through the preview's delete callback.
 * Send posts the text, plus the photos for the photo kind. Success dismisses the screen and then
 * tells the delegate; failure pushes an error screen and allows another send.
 */
#include "square/ZTSquareSendTopicController.h"

#include <cmath>

#include "core/Constant.h"
#include "core/api/ZTApiSquareService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTFetchImageController.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gestures/PanGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
double itemSide() {
    // A quarter of the screen width per side; for example, a 320-point screen gives 80-point
    // squares.
    return Constant::screenWidth() * 0.25;
}
}  // namespace

ZTSquareSendTopicController::ZTSquareSendTopicController(quint64 type, QObject* parent)
    : platform::ViewController(parent), type_(type) {}

ZTSquareSendTopicController::~ZTSquareSendTopicController() = default;

void ZTSquareSendTopicController::setDelegate(ZTSquareSendTopicControllerDelegate* delegate) {
    delegate_ = delegate;
}

ZTSquareSendTopicControllerDelegate* ZTSquareSendTopicController::delegate() const {
    return delegate_.get();
}

double ZTSquareSendTopicController::imageCollectionViewHeight() const {
    // One extra slot for the add item, three per row. For example, 4 photos give ceil(5/3) = 2
    // rows, so the height is 2 × spacing + 2 × side.
    const double rows = std::ceil((images_.size() + 1) / 3.0);
    return rows * kGridSpacing + rows * itemSide();
}

ZTFetchImageController* ZTSquareSendTopicController::fetchImageController() {
    if (!fetchImageController_) {
        // Made on first use and reused after that, so every add goes through the same controller
        // and delegate.
        fetchImageController_ = new ZTFetchImageController(this);
        fetchImageController_->setDelegate(this);
    }
    return fetchImageController_;
}

// ---- building -------------------------------------------------------------------------------

void ZTSquareSendTopicController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setAccessibleTitle(QStringLiteral("发布"));  // the bar shows no title: named by its button
    setupNavigationItems();
    setupViews();
    // The layout runs after setupViews because it reads the grid made there. The button is bound
    // last because it exists only for the photo kind.
    layoutViews();
    bindAddButton();
}

void ZTSquareSendTopicController::setupNavigationItems() {
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this] { dissmissController(); }));
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("发送"), this, [this] { sendTopic(); }));
}

void ZTSquareSendTopicController::setupViews() {
    QWidget* root = view();
    look::setBackgroundColor(root, Constant::grayColor());

    backgroundView_ = new QWidget(root);
    backgroundView_->setObjectName(QStringLiteral("composePanel"));
    look::setBackgroundColor(backgroundView_, Qt::white);

    topicContentTextView_ = new platform::TextView(backgroundView_);
    topicContentTextView_->setObjectName(QStringLiteral("topicContentTextView"));
    QPalette text = topicContentTextView_->palette();
    text.setColor(QPalette::Text, Constant::lightGrayColor());
    topicContentTextView_->setPalette(text);
    // The prompt names the field to a screen reader: it is what the field asks for.
    topicContentTextView_->setPlaceholder(kPlaceholder);
    topicContentTextView_->setFont(platform::systemFont(look::kTitleFontPt));

    // Only the photo kind gets a grid and an add button. For any other kind both stay null, and
    // layoutViews, bindAddButton and the finish-select handler return early.
    if (type_ == Photos) {
        platform::FlowLayout layout;
        layout.itemSize = QSizeF(itemSide(), itemSide());
        layout.minimumInteritemSpacing = kGridSpacing;
        layout.minimumLineSpacing = kGridSpacing;
        imageCollectionView_ = new platform::CollectionView(backgroundView_);
        imageCollectionView_->setObjectName(QStringLiteral("composeImageGrid"));
        imageCollectionView_->setBackgroundColor(Qt::transparent);
        imageCollectionView_->setScrollEnabled(false);
        imageCollectionView_->setFlowLayout(layout);
        imageCollectionView_->registerCellClass<platform::CollectionViewCell>(kCellIdentifier);
        imageCollectionView_->setDataSource(this);
        imageCollectionView_->setDelegate(this);

        // Made on the root and hidden; cellForItem moves it into whichever cell is the add item.
        addImageButton_ = new platform::Button(root);
        addImageButton_->setObjectName(QStringLiteral("addImageButton"));
        addImageButton_->setAccessibleName(QStringLiteral("添加图片"));
        addImageButton_->setGeometry(QRectF(0, 0, itemSide(), itemSide()).toRect());
        addImageButton_->setBackgroundImage(platform::Image::named(QStringLiteral("topic_add")));
        addImageButton_->setBackgroundImage(
            platform::Image::named(QStringLiteral("topic_add_press")),
            platform::Button::Highlighted);
        addImageButton_->hide();
    }

    // The panel on the grey, the text and the grid on the panel; layoutViews sets the heights
    // that follow the photos.
    platform::Column(root).block(backgroundView_, kTextOnlyPanelHeight).end();
    platform::Column panel(backgroundView_, {look::kInsetPt, kTextHeight});
    panel.row(topicContentTextView_);
    if (imageCollectionView_) panel.gap(kGridTop).wide(imageCollectionView_);
    panel.end();

    // A drag anywhere the views leave to the screen puts the keyboard away.
    auto* pan = new platform::PanGesture(root);
    connect(pan, &platform::PanGesture::recognized, this,
            [this](platform::PanGesture::State state, QPointF) {
                if (state == platform::PanGesture::State::Began) platform::endEditing(view());
            });
}

// The panel and its contents: the text, then the grid (its height follows the photo count).
void ZTSquareSendTopicController::layoutViews() {
    if (!imageCollectionView_) return;
    // Rounded to whole points for the fixed heights. The panel's height is the grid plus its fixed
    // text, gap and bottom parts.
    const int gridHeight = qRound(imageCollectionViewHeight());
    imageCollectionView_->setFixedHeight(gridHeight);
    backgroundView_->setFixedHeight(kTextHeight + kGridTop + gridHeight + kPanelBottom);
}

void ZTSquareSendTopicController::bindAddButton() {
    if (!addImageButton_) return;
    connect(addImageButton_, &platform::Button::clicked, this,
            &ZTSquareSendTopicController::addImageClicked);
}

// ---- grid -----------------------------------------------------------------------------------

int ZTSquareSendTopicController::numberOfItems(platform::CollectionView*, int) {
    // The last item is always the add item, so an empty list still shows one cell.
    return int(images_.size()) + 1;
}

platform::CollectionViewCell* ZTSquareSendTopicController::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& indexPath) {
    platform::CollectionViewCell* cell =
        collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    const QSizeF side(itemSide(), itemSide());
    // A photo item hides the old thumbnails a reused cell still holds and schedules them for
    // deletion before adding a new one, so two never stack.
    if (indexPath.item() < images_.size()) {
        for (auto* old : cell->contentView()->findChildren<platform::ImageView*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            old->hide();
            old->deleteLater();
        }
        // A reused add item gives its button up; the last item takes it again.
        if (addImageButton_->parentWidget() == cell->contentView()) addImageButton_->hide();
        auto* imageView = new platform::ImageView(cell->contentView());
        imageView->setObjectName(QStringLiteral("composeThumbnail"));
        imageView->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
        imageView->setGeometry(QRectF(QPointF(), side).toRect());
        imageView->show();
        // The thumbnail is asked for at the cell's size, and the callback sets it on this cell's
        // new image view.
        images_[indexPath.item()].thumbnailImageWtihSize(
            side, imageView,
            [imageView](const platform::Image& image) { imageView->setImage(image); });
        nameCell(cell, indexPath.item());
        return cell;
    }
    nameCell(cell, indexPath.item());
    // Reparenting moves the single button out of whichever cell held it before.
    addImageButton_->setParent(cell->contentView());
    addImageButton_->setGeometry(QRectF(QPointF(), side).toRect());
    addImageButton_->show();
    // Raised so that a thumbnail left in a reused photo cell lies under the button.
    addImageButton_->raise();
    return cell;
}

void ZTSquareSendTopicController::nameCell(platform::CollectionViewCell* cell, int item) const {
    // For example, item 0 is named 图片1, and the add item takes the button's accessible name.
    cell->setAccessibleName(item < images_.size() ? QStringLiteral("图片%1").arg(item + 1)
                                                  : addImageButton_->accessibleName());
}

void ZTSquareSendTopicController::didSelectItem(platform::CollectionView*,
                                                const platform::IndexPath& indexPath) {
    platform::NavigationController* nav = navigationController();
    // The add item opens nothing here, since its taps go to its button; nothing opens either
    // without a navigation controller.
    if (indexPath.item() >= images_.size() || !nav) return;
    QWidget* host = nav->view();
    // The preview covers the navigation controller's whole view and opens at the tapped photo,
    // with deleting allowed.
    auto* preview = new ZTSquareImageBrower(host->rect(), images_, indexPath.item(), host);
    preview->setDeleteable(true);
    preview->setDelegate(this);
    preview->pop();
}

void ZTSquareSendTopicController::squareImageBrowerDeleteButtionClickWithIndex(qint64 index) {
    // The index from the preview is checked against the current list; one out of range changes
    // nothing.
    if (index < 0 || index >= images_.size()) return;
    images_.removeAt(index);
    // Removed from the list first, so the grid's item count already matches when the deletion is
    // applied.
    imageCollectionView_->deleteItems({platform::IndexPath{0, int(index)}});
    // The items after it moved up a place without being filled again: their names follow.
    for (platform::CollectionViewCell* cell : imageCollectionView_->visibleCells())
        if (const auto at = imageCollectionView_->indexPathForCell(cell))
            nameCell(cell, at->item());
    // The grid shrinks with its rows.
    layoutViews();
}

// ---- adding photos --------------------------------------------------------------------------

void ZTSquareSendTopicController::addImageClicked() {
    // For example, if the limit is 9 and 4 photos are picked, the picker may take 5; at 0 or below
    // only a toast shows.
    const double remaining = Constant::maxSelectAsset() - double(images_.size());
    if (remaining <= 0) {
        ZTHub::toast(kTooManyText);
        return;
    }
    // The limit is set again before each showing because it shrinks as photos are added.
    fetchImageController()->setMaxSelectAsset(remaining);
    presentViewController(fetchImageController()->selectPhotoSheet(), true);
}

void ZTSquareSendTopicController::fetchImageControllerPickerDispath(
    platform::ViewController* picker) {
    presentViewController(picker, true);
}

void ZTSquareSendTopicController::fetchImageControllerFinishSelect(
    const QList<ZTFetchImage>& images) {
    // Picks that arrive for a screen without a grid are dropped.
    if (!imageCollectionView_) return;
    const int old = int(images_.size());
    images_.append(images);
    // Heights grow before the insert, so the grid is already tall enough for a new row.
    layoutViews();
    QList<platform::IndexPath> added;
    // For example, 2 old photos and 3 new give index paths 2, 3 and 4, all in section 0.
    for (int i = old; i < images_.size(); ++i) added.append({0, i});
    imageCollectionView_->insertItems(added);
}

// ---- closing and posting --------------------------------------------------------------------

void ZTSquareSendTopicController::dissmissController() {
    // Leaves without telling the delegate; only a successful post reports anything.
    dismissViewController(true);
}

void ZTSquareSendTopicController::sendTopic() {
    // One post at a time: the progress display may be replaced by another screen's toast while the
    // post is on its way, and a posted topic's screen is on its way out.
    if (sending_) return;
    platform::endEditing(view());
    QString content = topicContentTextView_->text();
    // The placeholder text itself counts as no content.
    if (content == kPlaceholder) content = QString("");
    sending_ = true;
    ZTHub::progress(this, kSendingText);
    // Nothing is checked first: an empty topic goes out as it is.
    ZTApiSquareService::apiPostTopicSignalWithContent(
        content, type_ == Photos ? images_ : QList<ZTFetchImage>())
        .flattenMap([](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            return ZTResponseSignal::responseModelSignal(reply);
        })
        .subscribe(
            this, [this, content](const std::shared_ptr<ZTBaseResponseModel>&) { posted(content); },
            [this](const platform::Error& error) { postFailed(error); });
}

void ZTSquareSendTopicController::posted(const QString& content) {
    ZTHub::dismiss(this);
    // The delegate hears of it once the screen is gone; by then only copies are at hand.
    const platform::Weak<ZTSquareSendTopicControllerDelegate> target = delegate_;
    const QList<ZTFetchImage> photos = images_;
    dismissViewController(true, [target, content, photos] {
        if (target) target->onSendTopicDissmissWithContent(content, photos);
    });
}

void ZTSquareSendTopicController::postFailed(const platform::Error&) {
    // Cleared only on failure. After success sending_ stays set while the screen is dismissed, so
    // another tap posts nothing.
    sending_ = false;
    ZTHub::dismiss(this);
    // The error's text is not shown; going back returns to the draft.
    push(new ZTErrorViewController(), true);
}
