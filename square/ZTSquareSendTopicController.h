#pragma once

#include <QList>

#include "core/ui/ZTFetchImage.h"
#include "core/ui/ZTFetchImageControllerDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTSquareImageBrower.h"

class ZTFetchImageController;
namespace platform {
class Button;
class TextView;
}  // namespace platform

class ZTSquareSendTopicControllerDelegate : public platform::Trackable {
public:
    // A topic was posted and the compose screen has closed: the text that went and the photos.
    virtual void onSendTopicDissmissWithContent(const QString& content,
                                                const QList<ZTFetchImage>& photos) = 0;
};

// Writing a new topic: the text at the top and, in photo mode, a grid of the chosen photos
// ending with an add item (at most nine photos). A photo opens the preview, where photos are
// deleted; "发送" posts text and photos in one request, closes the screen and then tells the
// delegate; a failed post shows the error screen and keeps the draft.
class ZTSquareSendTopicController : public platform::ViewController,
                                    public platform::CollectionViewDataSource,
                                    public platform::CollectionViewDelegate,
                                    public ZTFetchImageControllerDelegate,
                                    public ZTSquareImageBrowerDelegate {
    Q_OBJECT
public:
    enum Type : quint64 { Photos = 0, TextOnly = 1 };
    static inline const QString kCellIdentifier = QStringLiteral("RE_USE_IMAGE_ID");
    static inline const QString kPlaceholder = QStringLiteral("这一刻的想法...");
    static inline const QString kSendingText = QStringLiteral("发送中");
    static inline const QString kTooManyText = QStringLiteral("最多只能发送9张");
    // Panel and grid metrics, in points.
    static constexpr int kTextHeight = 100;
    static constexpr int kGridTop = 10;
    static constexpr double kGridSpacing = 10;
    static constexpr int kPanelBottom = 15;
    static constexpr int kTextOnlyPanelHeight = 130;

    explicit ZTSquareSendTopicController(quint64 type, QObject* parent = nullptr);
    ~ZTSquareSendTopicController() override;

    quint64 type() const { return type_; }
    // The chosen photos in grid order; the opener appends its photos before showing the screen.
    QList<ZTFetchImage>& images() { return images_; }
    // Not owned; when it is also a QObject it is dropped once that is gone.
    void setDelegate(ZTSquareSendTopicControllerDelegate* delegate);

    // Grid height for the photos chosen: one row of spacing and one item per row of three
    // items, the add item counted.
    double imageCollectionViewHeight() const;
    ZTFetchImageController* fetchImageController();

    QWidget* backgroundView() const { return backgroundView_; }
    platform::TextView* topicContentTextView() const { return topicContentTextView_; }
    platform::CollectionView* imageCollectionView() const { return imageCollectionView_; }
    platform::Button* addImageButton() const { return addImageButton_; }

    // "返回": closes, nothing kept. "发送": posts.
    void dissmissController();
    void sendTopic();

    // The grid.
    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView* collectionView,
                       const platform::IndexPath& indexPath) override;

    // Photos from the camera or the album.
    void fetchImageControllerPickerDispath(platform::ViewController* picker) override;
    void fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) override;
    // From the preview.
    void squareImageBrowerDeleteButtionClickWithIndex(qint64 index) override;

protected:
    void viewDidLoad() override;

private:
    void setupNavigationItems();
    void setupViews();
    void layoutViews();
    // The name a screen reader reads for the grid's item: the photo's place, or the add button's.
    void nameCell(platform::CollectionViewCell* cell, int item) const;
    void bindAddButton();
    void addImageClicked();
    void posted(const QString& content);
    void postFailed(const platform::Error& error);
    ZTSquareSendTopicControllerDelegate* delegate() const;

    quint64 type_;
    bool sending_ = false;  // the post is on its way, or posted
    QList<ZTFetchImage> images_;
    platform::Weak<ZTSquareSendTopicControllerDelegate> delegate_;
    QWidget* backgroundView_ = nullptr;
    platform::TextView* topicContentTextView_ = nullptr;
    platform::CollectionView* imageCollectionView_ = nullptr;
    platform::Button* addImageButton_ = nullptr;
    ZTFetchImageController* fetchImageController_ = nullptr;
};
