/*
 * Shows one topic by id: its card, its likers' avatars and its comments, with a comment input bar
 * below. load fetches the topic and hands it to showTopic, which binds the card and calls
 * showLists. relayout places the card, the likers' area, the header ending under it and the grey
 * area behind the rows, and placeCommentArea follows later content-size changes. Likes from the
 * card or from ZTLikeLine pass through showLike, which edits the loaded topic's likers in place. A
 * sent comment is prepended locally once the service accepts it. Tapping a row starts reply mode,
 * which sending or a tap on the dimming view ends.
 */
#include "square/ZTSquareDetailController.h"

#include <QLineEdit>
#include <cmath>

#include "account/AccountRequest.h"
#include "account/ZTLoginAction.h"
#include "core/Constant.h"
#include "core/ZTLikeLine.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiSquareService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/ui/Look.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Memory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/TabBarController.h"
#include "square/ZTImageBrower.h"
#include "square/ZTSquareCommentItemCell.h"
#include "square/ZTTopicItemView.h"

namespace {
constexpr double kInputBarRoom = 50;  // the comment input bar's place below the page
constexpr double kAreaInset = 10;
constexpr double kIconTop = 15;
constexpr double kIconLeft = 10;
constexpr double kLikerSpacing = 5;
constexpr double kLikerGridTop = 5;
const QString kLikeCellIdentifier = QStringLiteral("RE_USED_LIKE_CELL");
const QString kCommentCellIdentifier = QStringLiteral("RE_USED_COMMENT_CELL");
// A liker shows only an avatar, and the service sends only the liker's account: a screen reader
// hears the name the topic gives that account elsewhere (the student's own, the author's, a
// comment's; `names`, by account), else the liker's place among the likers.
const QString kLikerName = QStringLiteral("点赞的同学%1");
// A null or out-of-range liker (value() gives an empty pointer) and an account with no known name
// both fall back to the numbered text. It counts from 1, so the first liker is 1.
QString likerName(const ZTTopicDetailResponse& detail, const QHash<QString, QString>& names,
                  int index) {
    const auto liker = detail.likeAccountItems.value(index);
    const QString id = liker ? liker->iD : QString();
    if (id.isEmpty()) return kLikerName.arg(index + 1);
    // The signed-in student's own nickname wins over any name in `names`, as long as it is not
    // empty.
    if (const auto me = Constant::globalAccount();
        me && me->accountID == id && !me->nickname.isEmpty())
        return me->nickname;
    if (const auto it = names.constFind(id); it != names.constEnd()) return *it;
    return kLikerName.arg(index + 1);
}
// The names the topic gives accounts: the author's, then each comment's writer and addressee
// in the comments' order; the first name given an account is its name.
QHash<QString, QString> accountNames(const ZTTopicDetailResponse& detail) {
    // Example: if author X is named a and a later comment names X as b, X stays a. Empty ids or
    // names are skipped.
    QHash<QString, QString> names;
    const auto name = [&names](const QString& accountId, const QString& accountName) {
        if (!accountId.isEmpty() && !accountName.isEmpty() && !names.contains(accountId))
            names.insert(accountId, accountName);
    };
    if (const auto& author = detail.topicAccount) name(author->accountID, author->nickname);
    for (const auto& comment : detail.commentAccountItems) {
        name(comment->sourceAccountID, comment->sourceAccountName);
        name(comment->targetAccountID, comment->targetAccountName);
    }
    return names;
}
// The dimming view of reply mode: the platform's dark grey, all but invisible.
const QColor kDimmingColor(85, 85, 85, int(0.011 * 255 + 0.5));
constexpr qint64 kScrollToTopMs = 300;
constexpr qint64 kSentMessageSeconds = 1;

// The area starts hidden until showLists, showLike or commentSent shows it. Its icon sits at (10,
// 15) at its image's own size. areaIcon finds the icon again by object name among the area's
// direct children, which relayout and cellForRow depend on.
QWidget* makeArea(QWidget* parent, const char* name, const QString& icon) {
    auto* area = new QWidget(parent);
    area->setObjectName(QLatin1String(name));
    look::setBackgroundColor(area, Constant::darkGrayColor());
    auto* image = new platform::ImageView(platform::Image::named(icon), area);
    image->setObjectName(QStringLiteral("areaIcon"));
    image->setGeometry(QRectF(QPointF(kIconLeft, kIconTop), image->image().size()).toRect());
    area->hide();
    return area;
}

QWidget* areaIcon(QWidget* area) {
    return area->findChild<QWidget*>(QStringLiteral("areaIcon"), Qt::FindDirectChildrenOnly);
}
}  // namespace

// Only the id is kept here; the views are built in viewDidLoad.
ZTSquareDetailController::ZTSquareDetailController(const QString& topicItemId, QObject* parent)
    : platform::ViewController(parent), topicItemId_(topicItemId) {}

ZTSquareDetailController::~ZTSquareDetailController() {
    platform::memory::giveBackFreed();
}

void ZTSquareDetailController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle(QStringLiteral("动态详情"));
    // Hidden at once here, and again with animation in viewDidAppear.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
    setupViews();
    setupLikeView();
    setupCommentView();
    // A like of this topic asked elsewhere (the feed's card delivers its tap half a second
    // late, maybe once this screen is open) shows here too.
    ZTLikeLine::ofSession().asked().subscribe(this, [this](const ZTTopicLikeAsked& asked) {
        if (asked.topicId == topicItemId_) showLike(asked.isLike);
    });
    // Loaded only after the views exist, since showTopic binds them and lays them out.
    load();
    // Review mode lets the topic be reported.
    if (platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey)) {
        auto* report = new platform::BarButtonItem(kReportTitle, this);
        report->setAction(this, [this] { jubaoAction(); });
        navigationItem()->setRightBarButtonItem(report);
    }
}

void ZTSquareDetailController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, true);
    replayInputView_->place();
}

void ZTSquareDetailController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    replayInputView_->dismissEmotionKeyboard();
    // Without a delegate nothing is reported back. With one, the delegate gets a null topic when
    // the detail never loaded, plus topicIndex_ either way.
    if (!delegate_) return;
    std::shared_ptr<ZTTopicItem> topic;
    if (topicDetail_) {
        topic = topicDetail_->mapToTopicItem();
        // The mapping gives the reply's like state; this screen's toggles live on the card.
        if (auto shown = topicItemView_->topicItem()) topic->isLike = shown->isLike;
    }
    delegate_->squareDetailDissmiss(topic, topicIndex_);
}

// The page is the comments list itself, with the card and the likers as its header: only the
// comments in sight have rows, however many the topic has.
void ZTSquareDetailController::setupViews() {
    view()->setAutoFillBackground(true);
    commentTableView_ = new platform::TableView(view());
    commentTableView_->setObjectName(QStringLiteral("commentTableView"));
    commentTableView_->setBackgroundColor(Qt::transparent);
    commentTableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The comments' area ends 10 above the end of the page.
    commentTableView_->setContentInset({0, 0, kAreaInset, 0});
    header_ = new QWidget(commentTableView_->contentView());
    header_->setObjectName(QStringLiteral("detailHeader"));
    header_->resize(0, 0);  // until the topic is in
    commentTableView_->setTableHeaderView(header_);
    topicItemView_ = new ZTTopicItemView(header_);
    topicItemView_->setDelegate(this);
    // Only the card's width matters until showTopic sets cardHeight_ and relayout sizes the card.
    topicItemView_->resize(view()->width(), 0);
    replayInputView_ = new ZTTopicInputView(view());
    replayInputView_->setDelegate(this);
    // Raised so the input bar stays above the table, which was made before it.
    replayInputView_->raise();
    replayInputView_->place();
}

void ZTSquareDetailController::setupLikeView() {
    likeWrapper_ = makeArea(header_, "likeWrapper", QStringLiteral("like"));
    auto* separator = new QWidget(likeWrapper_);
    separator->setObjectName(QStringLiteral("likeSeparator"));
    look::setBackgroundColor(separator, Constant::separtorColor());
    likeAvatorView_ = new platform::CollectionView(likeWrapper_);
    likeAvatorView_->setObjectName(QStringLiteral("likeAvatorView"));
    likeAvatorView_->setBackgroundColor(Qt::transparent);
    // The grid never scrolls, because relayout makes it as high as its content.
    likeAvatorView_->setScrollEnabled(false);
    platform::FlowLayout layout;
    layout.itemSize = QSizeF(kLikerSide, kLikerSide);
    layout.minimumInteritemSpacing = kLikerSpacing;
    layout.minimumLineSpacing = kLikerSpacing;
    likeAvatorView_->setFlowLayout(layout);
    likeAvatorView_->registerCellClass<platform::CollectionViewCell>(kLikeCellIdentifier);
    likeAvatorView_->setDataSource(this);
    likeAvatorView_->setDelegate(this);
}

void ZTSquareDetailController::setupCommentView() {
    // Behind the rows, below the header: the grey area with its icon, as high as the rows.
    commentWrapper_ =
        makeArea(commentTableView_->contentView(), "commentWrapper", QStringLiteral("comment"));
    // Lowered so it stays behind the rows that share the same content view.
    commentWrapper_->lower();
    // 65, the smallest a row can be.
    commentTableView_->setEstimatedRowHeight(ZTSquareCommentItemCell::minimumHeight());
    commentTableView_->registerCellClass<ZTSquareCommentItemCell>(kCommentCellIdentifier);
    commentTableView_->setDataSource(this);
    commentTableView_->setDelegate(this);
    // Rows measured as they come near change the content size, and the grey area follows them.
    connect(commentTableView_, &platform::ScrollView::contentSizeChanged, this,
            [this] { placeCommentArea(); });
}

void ZTSquareDetailController::load() {
    ZTHub::progress(this, kLoadingText);
    // One request per screen; the topic signal never completes, so its reply is taken once.
    ZTApiSquareService::apiFetchTopiccWithTopicId(topicItemId_)
        .flattenMap([](const std::shared_ptr<ZTTopicDetailResponse>& detail) {
            return ZTResponseSignal::responseModelSignal(detail);
        })
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTTopicDetailResponse>& detail) {
                ZTHub::dismiss(this);
                showTopic(detail);
            },
            [](const platform::Error& error) {
                platform::log(error.debugString());
                ZTHub::toast(error.localizedDescription());
            });
}

void ZTSquareDetailController::showTopic(const std::shared_ptr<ZTTopicDetailResponse>& detail) {
    topicDetail_ = detail;
    // The names are built before any liker cell asks for one.
    accountNames_ = accountNames(*detail);
    topicItemView_->bindModelWithTopicDetail(detail);
    // Example: a header of 60, text of 80, no images (0) and a footer of 40 would give a card 180
    // high.
    cardHeight_ = ZTTopicItemView::headerHeight() + double(detail->contentHeight()) +
                  double(detail->imageHeight().value_or(0)) + ZTTopicItemView::flooterHeight();
    showLists();
    // The reply may have been read before a like on its way: the like shows as asked until
    // the service has answered it.
    if (const auto asked = ZTLikeLine::ofSession().onItsWay(topicItemId_)) showLike(*asked);
}

void ZTSquareDetailController::showLists() {
    // An area shows only when its list has entries; an empty one stays hidden.
    if (!topicDetail_->likeAccountItems.isEmpty()) likeWrapper_->show();
    if (!topicDetail_->commentAccountItems.isEmpty()) commentWrapper_->show();
    // The first pass gives the grid and the table their widths before they reload. The second pass
    // reads the grid's new content height into the likers' area and the header.
    relayout();
    likeAvatorView_->reloadData();
    commentTableView_->reloadData();
    relayout();
}

void ZTSquareDetailController::relayout() {
    const QRect bounds = view()->rect();
    // The table stops 50 above the view's bottom, where the input bar goes. A 600-high view gives
    // a 550-high table, and the height never goes below 0.
    commentTableView_->setGeometry(0, 0, bounds.width(),
                                   std::max(0, bounds.height() - int(kInputBarRoom)));
    const double width = bounds.width();
    topicItemView_->setGeometry(QRectF(0, 0, width, cardHeight_).toRect());
    const double areaWidth = width - kAreaInset - Constant::defaultTraling();

    // Likers: 10 below the card and 20 high until the grid has rows, then right at the card's
    // bottom and as high as the grid + 10. A hidden area keeps its last place and height.
    const double gridLeft = areaIcon(likeWrapper_)->geometry().right() + 1 + kAreaInset;
    // Sized first from the last area height (at least 1 high), so the grid has a frame to compute
    // its content in before that content is read.
    likeAvatorView_->setGeometry(QRectF(gridLeft, kLikerGridTop, areaWidth - gridLeft,
                                        std::max(1.0, likeHeight_ - kLikerGridTop))
                                     .toRect());
    const double gridContent = likeAvatorView_->contentSize().height();
    double likeTop = cardHeight_ + Constant::defaultLeading();
    // Example: grid content of 40 makes the area 50 high, placed at the card's bottom. Once
    // placed, likersPlaced_ keeps that top even if the content later falls to 10 or below.
    if (gridContent > 10) {
        likeHeight_ = gridContent + 10;
        likersPlaced_ = true;
    }
    if (likersPlaced_) likeTop = cardHeight_;
    likeWrapper_->setGeometry(QRectF(kAreaInset, likeTop, areaWidth, likeHeight_).toRect());
    // Placed again with the new height, 5 below the area's top.
    likeAvatorView_->setGeometry(
        QRectF(gridLeft, kLikerGridTop, areaWidth - gridLeft, likeHeight_ - kLikerGridTop)
            .toRect());
    if (auto* separator = likeWrapper_->findChild<QWidget*>(QStringLiteral("likeSeparator")))
        separator->setGeometry(0, likeWrapper_->height() - look::kSeparatorPt,
                               likeWrapper_->width(), look::kSeparatorPt);

    // Comments: right below the likers' area. The header ends there; a header of a new height
    // moves the rows, which keep their measured heights.
    const int commentTop = likeWrapper_->geometry().bottom() + 1;
    // The header is set again only when its size changes, because setting it is what makes the
    // table take the new height.
    if (header_->size() != QSize(int(width), commentTop)) {
        header_->resize(int(width), commentTop);
        commentTableView_->setTableHeaderView(header_);
    }
    placeCommentArea();
    replayInputView_->place();
}

void ZTSquareDetailController::placeCommentArea() {
    // The rows' height is the content height less the header: content of 700 with a 230 header
    // gives a 470-high area. It is clamped at 0.
    const int top = header_->height();
    const double rows = commentTableView_->contentSize().height() - top;
    const double areaWidth = commentTableView_->width() - kAreaInset - Constant::defaultTraling();
    commentWrapper_->setGeometry(QRectF(kAreaInset, top, areaWidth, std::max(0.0, rows)).toRect());
}

int ZTSquareDetailController::numberOfItems(platform::CollectionView*, int) {
    // Before the topic loads there are no cells; numberOfRows works the same way.
    return topicDetail_ ? int(topicDetail_->likeAccountItems.size()) : 0;
}

platform::CollectionViewCell* ZTSquareDetailController::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& indexPath) {
    auto* cell = collectionView->dequeueReusableCell(kLikeCellIdentifier, indexPath);
    // A reused cell's earlier avatar views are deleted, so each cell holds a single avatar.
    for (auto* old : cell->contentView()->findChildren<platform::ImageView*>()) delete old;
    auto* avatar = new platform::ImageView(cell->contentView());
    avatar->setObjectName(QStringLiteral("likerAvatar"));
    avatar->setContentMode(platform::ImageView::ContentMode::AspectFill);
    avatar->setGeometry(0, 0, int(kLikerSide), int(kLikerSide));
    avatar->setMask(QRegion(0, 0, int(kLikerSide), int(kLikerSide), QRegion::Ellipse));
    avatar->show();
    // An index past the end of the list gives an empty URL.
    const QString url = topicDetail_->likeAccountItems.value(indexPath.item())
                            ? topicDetail_->likeAccountItems.value(indexPath.item())->avatarUrl
                            : QString();
    platform::log(QStringLiteral("avatr %1").arg(url));
    platform::setImageWithURL(avatar, QUrl(url), platform::Image(), QSizeF(kLikerSide, kLikerSide));
    cell->setAccessibleName(likerName(*topicDetail_, accountNames_, indexPath.item()));
    return cell;
}

int ZTSquareDetailController::numberOfRows(platform::TableView*, int) {
    return topicDetail_ ? int(topicDetail_->commentAccountItems.size()) : 0;
}

platform::TableViewCell* ZTSquareDetailController::cellForRow(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ZTSquareCommentItemCell*>(
        tableView->dequeueReusableCell(kCommentCellIdentifier, indexPath));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // The row's text stands right of the area's icon, inside the grey area.
    const double listLeft = kAreaInset + areaIcon(commentWrapper_)->geometry().right() + 1;
    cell->setInsets(listLeft, Constant::defaultTraling() + kAreaInset);
    // The detail must be set before bind, because bind reads the topic's author from it.
    cell->setTopicDetail(topicDetail_);
    cell->bind(topicDetail_->commentAccountItems.value(indexPath.row));
    return cell;
}

bool ZTSquareDetailController::isPlainComment(const ZTTopicDetailCommentItem& comment) const {
    // A topic with no account gives an empty author id.
    return ZTSquareCommentItemCell::isPlainComment(
        comment, topicDetail_->topicAccount ? topicDetail_->topicAccount->accountID : QString());
}

qreal ZTSquareDetailController::heightForRow(platform::TableView*,
                                             const platform::IndexPath& indexPath) {
    const auto comment = topicDetail_->commentAccountItems.value(indexPath.row);
    // A missing comment takes no height.
    if (!comment) return 0;
    return ZTSquareCommentItemCell::heightWithCommentItem(*comment, isPlainComment(*comment));
}

// A comment out of sight counts with a guess from its length; it is measured as it comes near.
qreal ZTSquareDetailController::estimatedHeightForRow(platform::TableView*,
                                                      const platform::IndexPath& indexPath) {
    const auto comment = topicDetail_->commentAccountItems.value(indexPath.row);
    if (!comment) return 0;
    return ZTSquareCommentItemCell::estimatedHeightWithCommentItem(*comment,
                                                                   isPlainComment(*comment));
}

void ZTSquareDetailController::topicItemCellLikeButtonDidClickWithItemCell(
    ZTTopicItemView*, const std::shared_ptr<ZTTopicItem>& topicItem, platform::Button*) {
    // Nothing happens before the topic has loaded.
    if (!topicItem || !topicDetail_) return;
    // The new state is the opposite of the card's. The request goes out and showLike shows the
    // change at once, without waiting for the answer.
    const bool liked = !topicItem->isLike;
    ZTApiSquareService::apiTopicLikeWithTopicId(
        topicItem->iD, topicItem->topicAccountItem ? topicItem->topicAccountItem->iD : QString(),
        liked);
    showLike(liked);
    // Only likes are counted, not unlikes.
    if (liked) platform::Analytics::shared().event(kLikeEvent);
}

void ZTSquareDetailController::showLike(bool liked) {
    const auto shown = topicItemView_->topicItem();
    // Returning when the state is already shown keeps a repeated like from adding the student
    // twice.
    if (!topicDetail_ || !shown || shown->isLike == liked) return;
    shown->isLike = liked;
    topicItemView_->isLike(liked);
    const auto account = Constant::globalAccount();
    const QString me = account ? account->accountID : QString();
    auto& likers = topicDetail_->likeAccountItems;
    if (liked) {
        // The own entry carries the account's id and avatar, both empty when no account is signed
        // in.
        auto own = std::make_shared<ZTTopicDetailLikeItem>();
        own->iD = me;
        own->avatarUrl = account ? account->avatarUrl() : QString();
        likers.append(own);
    } else {
        // Only the first entry with the own id is removed.
        for (int i = 0; i < likers.size(); ++i) {
            if (likers[i] && likers[i]->iD == me) {
                likers.removeAt(i);
                break;
            }
        }
    }
    // An emptied area is hidden and keeps its last place. The grid and header are laid out again
    // only while likers remain.
    likeWrapper_->setVisible(!likers.isEmpty());
    if (!likers.isEmpty()) {
        likeAvatorView_->reloadData();
        relayout();
    }
    // The count shown is the list's size.
    topicItemView_->setNumberOfLike(quint64(likers.size()));
}

// ---- comments and replies -------------------------------------------------------------------

QString ZTSquareDetailController::commentTimeText(const QDateTime& at) {
    // Hours before 13 count as morning. 14:07 on 3 May gives month 5, day 3, the afternoon marker,
    // 2 and 7; 12:30 keeps 12 with the morning marker.
    const QDate date = at.date();
    const int hour = at.time().hour();
    const bool morning = hour < 13;
    return QStringLiteral("%1月%2日 %3%4:%5")
        .arg(date.month())
        .arg(date.day())
        .arg(morning ? QStringLiteral("上午") : QStringLiteral("下午"))
        .arg(morning ? hour : hour - 12)
        .arg(at.time().minute());
}

void ZTSquareDetailController::didSelectRow(platform::TableView*,
                                            const platform::IndexPath& indexPath) {
    // With no loaded topic or no such row, the input stays as it was.
    const auto comment =
        topicDetail_ ? topicDetail_->commentAccountItems.value(indexPath.row) : nullptr;
    if (!comment) return;
    replayInputView_->setPlaceHolder(QStringLiteral("回复:%1").arg(comment->sourceAccountName));
    // The writer becomes the reply's target; topicInputViewSendClick decides whether it is really
    // sent as a reply.
    replySourceAccountID_ = comment->sourceAccountID;
    replySourceAccountName_ = comment->sourceAccountName;
    flag_ = true;
    replayInputView_->textField()->becomeFirstResponder();
}

void ZTSquareDetailController::creatBgView() {
    // Built at most once. bgVHadClick and a send clear bgV_, so it can be built again later.
    if (bgV_) return;
    auto* dimming = new QWidget(view());
    dimming->setObjectName(QStringLiteral("bgV"));
    dimming->setGeometry(view()->rect());
    look::setBackgroundColor(dimming, kDimmingColor);
    dimming->setAccessibleName(QStringLiteral("取消评论"));
    platform::TapGesture::onTap(dimming, this, [this] { bgVHadClick(); });
    dimming->show();
    dimming->raise();
    // Raised after the dimming view so the input bar stays above it and can still be used.
    replayInputView_->raise();
    bgV_ = dimming;
}

void ZTSquareDetailController::bgVHadClick() {
    replayInputView_->dismissEmotionKeyboard();
    platform::endEditing(view());
    flag_ = false;
    // Deleted later because this runs from the view's own tap handler.
    if (bgV_) bgV_->deleteLater();
    bgV_ = nullptr;
    replayInputView_->setPlaceHolder(ZTTopicInputView::kPlaceholder);
}

void ZTSquareDetailController::topicInputViewSendClick(const QString& text) {
    // The checks run in order: length, then a loaded author, then the one-at-a-time guard, so a
    // failed check never sets sending_.
    if (!ZTValidationService::validTopicCommentWithComment(text)) {
        ZTHub::toast(kLengthToast);
        return;
    }
    // A topic that never loaded has no author to address: nothing goes out without a target.
    if (!topicDetail_ || !topicDetail_->topicAccount) {
        ZTHub::toast(kNotLoadedToast);
        return;
    }
    // One comment at a time: the progress display may be replaced by another screen's toast while
    // this one is on its way.
    if (sending_) return;
    sending_ = true;
    ZTHub::progress(this, kSendingText);
    const QString author = topicDetail_->topicAccount->accountID;
    // A reply to the author's own comment is a comment on the topic.
    const bool reply = flag_ && replySourceAccountID_ != author;
    type_ = reply ? 1 : 0;
    const QString targetId = reply ? replySourceAccountID_ : author;
    const QString targetName =
        reply ? replySourceAccountName_ : topicDetail_->topicAccount->nickname;
    platform::Analytics::shared().event(reply ? kReplyEvent : kCommentEvent);
    ZTApiSquareService::apiPostTopicCommentWithContent(text, topicItemId_, targetId, type_)
        .flattenMap([](const std::shared_ptr<ZTBaseResponseModel>& response) {
            return ZTResponseSignal::responseModelSignal(response);
        })
        .subscribe(
            this,
            [this, text, reply, targetId, targetName](const std::shared_ptr<ZTBaseResponseModel>&) {
                commentSent(text, reply, targetId, targetName);
            },
            [this](const platform::Error& error) {
                // A failure frees the guard so the student can send again.
                sending_ = false;
                ZTHub::dismiss(this);
                ZTHub::toast(error.localizedDescription());
            });
    // Comment mode again at once; the reply keeps what was decided above.
    replayInputView_->setPlaceHolder(ZTTopicInputView::kPlaceholder);
    if (bgV_) bgV_->deleteLater();
    bgV_ = nullptr;
    flag_ = false;
}

void ZTSquareDetailController::commentSent(const QString& text, bool reply, const QString& targetId,
                                           const QString& targetName) {
    // The guard is freed and the input cleared only here, so after a failure the typed text stays
    // for another try.
    sending_ = false;
    ZTHub::dismiss(this);
    replayInputView_->clearInput();
    ZTHub::success(kSentText, kSentMessageSeconds);
    const auto account = Constant::globalAccount();
    auto comment = std::make_shared<ZTTopicDetailCommentItem>();
    comment->avatarUrl = account ? account->avatarUrl() : QString();
    comment->sourceAccountName = account ? account->nickname : QString();
    comment->sourceAccountID = account ? account->accountID : QString();
    comment->targetAccountName = targetName;
    comment->targetAccountID = targetId;
    comment->content = text;
    // Marked so the cell always shows it in reply form. A plain comment goes through the usual
    // account test instead.
    comment->sentAsReply = reply;
    comment->commentTime = commentTimeText(platform::Clock::current().now().toLocalTime());
    platform::ModelList<ZTTopicDetailCommentItem> comments;
    comments.append(comment);
    // The new comment goes before the loaded ones, and the names are rebuilt so its accounts can
    // be named.
    comments.append(topicDetail_->commentAccountItems);
    topicDetail_->commentAccountItems = comments;
    accountNames_ = accountNames(*topicDetail_);
    commentWrapper_->show();
    commentTableView_->reloadData();
    relayout();
    // The list scrolls back to the top over 300 ms, where the new comment now stands.
    platform::animateValue<QPointF>(
        commentTableView_, commentTableView_->contentOffset(), QPointF(0, 0), kScrollToTopMs,
        [this](const QPointF& p) { commentTableView_->setContentOffset(p); });
    topicItemView_->plusNumberOfComment();
}

// ---- report (review mode) -------------------------------------------------------------------

void ZTSquareDetailController::jubaoAction() {
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QString(), QStringLiteral("根据您的反馈我们会尽快处理。"));
    alert->addTextField(
        [](QLineEdit* field) { field->setPlaceholderText(QStringLiteral("理由(选填):")); });
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    // The handler runs from the alert itself, so its field is still there to read.
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default, this,
                     [this, alert] {
                         const auto fields = alert->textFields();
                         // An alert without fields sends an empty reason.
                         postReportMes(fields.isEmpty() ? QString() : fields.first()->text());
                     });
    presentViewController(alert, true);
}

void ZTSquareDetailController::postReportMes(const QString& reason) {
    // One report at a time: another screen's message may have taken the progress display's place.
    if (reporting_) return;
    reporting_ = true;
    ZTHub::progress(this, QStringLiteral("正在处理"));
    // Both parts as they stand: the reason is free text, never a format.
    const QString content = QStringLiteral("%1-%2").arg(topicItemId_, reason);
    account::postForm(
        this, QStringLiteral("Feedback"), {{QStringLiteral("Content"), content}},
        [this](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            reporting_ = false;
            ZTHub::dismiss(this);
            // A reply that cannot be read is no thanks: it closes like a failure.
            if (!reply) return;
            // A non-zero status shows the service's own message; zero shows the thanks.
            ZTHub::toast(reply->status != 0 ? reply->msg : kReportThanks);
        },
        [this] {
            // A failure only frees the guard and hides the progress, with no message.
            reporting_ = false;
            ZTHub::dismiss(this);
        });
}

void ZTSquareDetailController::topicItemCellImageDidClick(
    ZTTopicItemView*, const std::shared_ptr<ZTTopicItem>& topicImte,
    const platform::IndexPath& imageIndexpath) {
    if (!topicImte) return;
    // The tab bar is hidden with animation before the viewer opens with a cross-dissolve, rather
    // than through the feed's custom animator.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, true);
    auto* viewer = new ZTImageBrower(topicImte->imagePath, imageIndexpath);
    viewer->setModalTransitionStyle(platform::ViewController::ModalTransitionStyle::CrossDissolve);
    presentViewController(viewer, true);
}
