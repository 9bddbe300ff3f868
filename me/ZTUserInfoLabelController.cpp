/*
 * A personal-labels editor that keeps two lists, the student's own labels and the recommendations,
 * each shown in a left-aligned flow collection view whose data source and delegate is this
 * controller. Every callback tells the two views apart by comparing with myLabelView_, and a tap
 * moves an item between the lists: a recommendation joins the student's labels after the checks,
 * and a tap on one of the student's labels removes it. Typed labels come in through the field and
 * "添加" and pass the same checks. The recommendations are read once when the view loads. "提交" sends
 * the comma-prefixed name list, reads the saved list back and hands it to the delegate before the
 * editor closes.
 */
#include "me/ZTUserInfoLabelController.h"

#include <QHBoxLayout>

#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/UITextFieldExtension.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "me/ZTLabelItemCell.h"
#include "me/ZTMyLabelItemCell.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
// The reuse identifiers, one per collection view: setupViews registers each with its cell class,
// and cellForItem dequeues by it.
const QString kMyCellIdentifier = QStringLiteral("REUSE_LABEL_ITEM");
const QString kHotCellIdentifier = QStringLiteral("REUSE_HOT_LABEL_ITEM");
// Checked before every addition, so at nine labels both typed and picked labels are refused.
constexpr int kMaxLabels = 9;
// "LableNameList" puts this before every name, and the service splits the list at each one: a
// name holding it would come back as two labels.
constexpr QChar kListSeparator = u',';
constexpr int kAddButtonWidthPt = 80;
constexpr int kBandHeightPt = 35;
constexpr int kBandTitleGapPt = look::kNarrowInsetPt;
// The recommendations view keeps this fixed height; only the student's labels view changes height.
constexpr int kHotHeightPt = 500;
constexpr qint64 kGrowMs = 500;
}  // namespace

ZTUserInfoLabelController::ZTUserInfoLabelController(platform::ModelList<ZTLableItem> labelItems,
                                                     QObject* parent)
    : platform::ViewController(parent), myLabeItems_(std::move(labelItems)) {}

// setupViews must come before loadHotLabels, because the reply reloads hotLabelView_, which has to
// exist by then.
void ZTUserInfoLabelController::viewDidLoad() {
    setTitle(QStringLiteral("个性标签"));
    navigationItem()->setTitle(QStringLiteral("个性标签"));
    look::setBackgroundColor(view(), Qt::white);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this] { returnForward(); }));
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("提交"), this, [this] { submit(); }));
    setupViews();
    loadHotLabels();
}

void ZTUserInfoLabelController::setupViews() {
    addLabelButton_ = new ZTBlueButton(view());
    addLabelButton_->setObjectName(QStringLiteral("addLabelButton"));
    addLabelButton_->setTitle(QStringLiteral("添加"));
    addLabelButton_->setFixedSize(kAddButtonWidthPt, addLabelButton_->sizeHint().height());
    // Enabled by the person's edits only: empty at first, and a code change does not count.
    addLabelButton_->setEnabled(false);
    labeInputView_ = new ZTInputTextField(view());
    labeInputView_->setObjectName(QStringLiteral("labeInputView"));
    labeInputView_->setAccessibleName(QStringLiteral("标签"));  // it shows no placeholder
    UITextFieldExtension::addPadding(labeInputView_);
    labeInputView_->setBackground(Constant::inputBackgroundImage());
    labeInputView_->setFixedHeight(addLabelButton_->height());
    connect(labeInputView_, &QLineEdit::textEdited, this,
            [this](const QString& text) { addLabelButton_->setEnabled(!text.isEmpty()); });
    connect(addLabelButton_, &QAbstractButton::clicked, this, [this] { addTypedLabel(); });

    myLabelView_ = new platform::CollectionView(view());
    hotLabelView_ = new platform::CollectionView(view());
    // Both views get the same background, layout, data source and delegate.
    const std::pair<platform::CollectionView*, QString> collections[] = {
        {myLabelView_, kMyCellIdentifier}, {hotLabelView_, kHotCellIdentifier}};
    for (const auto& [collection, identifier] : collections) {
        collection->setBackgroundColor(Qt::transparent);
        collection->setFlowLayout(platform::LeftAlignedFlowLayout());
        collection->setDataSource(this);
        collection->setDelegate(this);
    }
    myLabelView_->setObjectName(QStringLiteral("myLabelView"));
    myLabelView_->registerCellClass<ZTMyLabelItemCell>(kMyCellIdentifier);
    // The view starts with no height and takes its content height through growMyLabels.
    myLabelView_->setFixedHeight(0);
    hotLabelView_->setObjectName(QStringLiteral("hotLabelView"));
    hotLabelView_->registerCellClass<ZTLabelItemCell>(kHotCellIdentifier);
    hotLabelView_->setFixedHeight(kHotHeightPt);
    // Each content size change animates the view from its current height to the new content
    // height, so adding a label grows the view and removing one shrinks it.
    connect(myLabelView_, &platform::ScrollView::contentSizeChanged, this,
            [this](QSizeF size) { growMyLabels(size.height()); });

    // The field and its button, my labels (growing as they are added), the band, the
    // recommendations; all a narrow inset in from the sides, the band edge to edge.
    constexpr int gap = look::kNarrowInsetPt;
    platform::Column(view(), {look::kNarrowInsetPt})
        .gap(gap)
        .beside(labeInputView_, addLabelButton_, gap)
        .gap(gap)
        .wide(myLabelView_)
        .block(middleLineView(), kBandHeightPt)
        .gap(gap)
        .wide(hotLabelView_)
        .end();
    // Loads the labels passed to the constructor into the view.
    myLabelView_->reloadData();
}

// The two separators have stretch 1 and the title has stretch 0, so the title stays centred and
// the lines share the remaining width equally.
QWidget* ZTUserInfoLabelController::middleLineView() {
    auto* band = new QWidget(view());
    band->setObjectName(QStringLiteral("middleLineView"));
    auto* title =
        look::label(QStringLiteral("推荐"), look::kTitleFontPt, look::hintTextColor(), band);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kBandTitleGapPt);
    row->addWidget(look::separator(band, look::hintTextColor()), 1, Qt::AlignVCenter);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(look::separator(band, look::hintTextColor()), 1, Qt::AlignVCenter);
    return band;
}

// Once, without a message: a failure leaves the recommendations empty and is only logged.
void ZTUserInfoLabelController::loadHotLabels() {
    ZTApiUserInfoService::apiFetchHotLabel()
        .flattenMap([](const std::shared_ptr<ZTLabelResponse>& reply) {
            return ZTResponseSignal::responseModelSignal(reply);
        })
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTLabelResponse>& reply) {
                hotLabelItems_ = reply->items;
                hotLabelView_->reloadData();
            },
            [](const platform::Error& error) { platform::log(error.debugString()); });
}

// Interpolates from the current height to the target over kGrowMs and rounds each step to whole
// points, for example from 0 to 70 in 500 ms.
void ZTUserInfoLabelController::growMyLabels(double height) {
    const qreal from = myLabelView_->height();
    platform::animateValue<qreal>(myLabelView_, from, height, kGrowMs, [this](const qreal& h) {
        myLabelView_->setFixedHeight(qRound(h));
    });
}

// Names are compared exactly with QString ==, so "ab" and " ab" count as different labels.
bool ZTUserInfoLabelController::hasSameLabelItem(const platform::ModelList<ZTLableItem>& items,
                                                 const QString& name) {
    return std::any_of(items.begin(), items.end(),
                       [&name](const auto& item) { return item->name == name; });
}

// The refusals are checked in order (full list, comma, duplicate) and only the first one that
// fails is toasted, so at nine labels a duplicate gets "最多只能添加9个".
bool ZTUserInfoLabelController::validAddMyLabel(const QString& name) {
    if (myLabeItems_.size() >= kMaxLabels) {
        ZTHub::toast(QStringLiteral("最多只能添加9个"));
        return false;
    }
    if (name.contains(kListSeparator)) {
        ZTHub::toast(QStringLiteral("标签不能包含逗号"));
        return false;
    }
    if (hasSameLabelItem(myLabeItems_, name)) {
        ZTHub::toast(QStringLiteral("不能添加相同的便签"));
        return false;
    }
    return true;
}

// The item goes to the end, so its index is size - 1, and the model grows before insertItems so
// that the view's count matches numberOfItems.
void ZTUserInfoLabelController::appendToMine(std::shared_ptr<ZTLableItem> item) {
    platform::announce(view(), QStringLiteral("已添加 %1").arg(item->name));
    myLabeItems_.append(std::move(item));
    myLabelView_->insertItems({platform::IndexPath::forItem(int(myLabeItems_.size()) - 1)});
}

// The count is checked before the length, so a full list toasts the limit whatever was typed. The
// field is cleared only when the label is added, so refused text stays there to be edited.
void ZTUserInfoLabelController::addTypedLabel() {
    const QString text = labeInputView_->text();
    labeInputView_->clearFocus();
    if (myLabeItems_.size() >= kMaxLabels) {
        ZTHub::toast(QStringLiteral("最多只能添加9个"));
        return;
    }
    if (!ZTValidationService::validLabelNameWithName(text)) {
        ZTHub::toast(QStringLiteral("标签长度只能是1-5位"));
        return;
    }
    if (!validAddMyLabel(text)) return;
    appendToMine(ZTLableItem::labelItemWithName(text));
    labeInputView_->setText(QString());
}

// value() yields a null item for an index out of range, which returns early. The item leaves the
// model before deleteItems, then the same item object is appended to the student's labels.
void ZTUserInfoLabelController::pickHotLabel(int index) {
    const auto item = hotLabelItems_.value(index);
    if (!item || !validAddMyLabel(item->name)) return;
    hotLabelItems_.removeAt(index);
    hotLabelView_->deleteItems({platform::IndexPath::forItem(index)});
    appendToMine(item);
}

// A label from the server goes back to the end of the recommendations; a typed one is dropped.
void ZTUserInfoLabelController::removeMyLabel(int index) {
    const auto item = myLabeItems_.value(index);
    if (!item) return;
    myLabeItems_.removeAt(index);
    myLabelView_->deleteItems({platform::IndexPath::forItem(index)});
    platform::announce(view(), QStringLiteral("已删除 %1").arg(item->name));
    // A typed label has no iD, so it is dropped here after the announcement.
    if (item->iD.isEmpty()) return;
    hotLabelItems_.append(item);
    hotLabelView_->insertItems({platform::IndexPath::forItem(int(hotLabelItems_.size()) - 1)});
}

// The section is ignored, and any view other than myLabelView_ is counted as the recommendations.
int ZTUserInfoLabelController::numberOfItems(platform::CollectionView* collectionView, int) {
    return int(collectionView == myLabelView_ ? myLabeItems_.size() : hotLabelItems_.size());
}

// The static_casts depend on the cell classes registered per identifier in setupViews.
platform::CollectionViewCell* ZTUserInfoLabelController::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& indexPath) {
    if (collectionView == myLabelView_) {
        auto* cell = static_cast<ZTMyLabelItemCell*>(
            collectionView->dequeueReusableCell(kMyCellIdentifier, indexPath));
        cell->bindModel(*myLabeItems_.at(indexPath.item()));
        return cell;
    }
    auto* cell = static_cast<ZTLabelItemCell*>(
        collectionView->dequeueReusableCell(kHotCellIdentifier, indexPath));
    cell->bindModel(*hotLabelItems_.at(indexPath.item()));
    return cell;
}

// Both lists use ZTLabelItemCell's sizing, so a label has the same size in either view.
QSizeF ZTUserInfoLabelController::sizeForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) {
    const auto& items = collectionView == myLabelView_ ? myLabeItems_ : hotLabelItems_;
    return ZTLabelItemCell::sizeWithLabelItem(*items.at(indexPath.item()));
}

void ZTUserInfoLabelController::didSelectItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) {
    if (collectionView == myLabelView_)
        removeMyLabel(indexPath.item());
    else
        pickHotLabel(indexPath.item());
}

// Each name is preceded by a comma: the names "a" and "b" give ",a,b".
QString ZTUserInfoLabelController::labelNameList(const platform::ModelList<ZTLableItem>& items) {
    QString list = QStringLiteral("");
    for (const auto& item : items) {
        list += kListSeparator;
        list += item->name;
    }
    return list;
}

void ZTUserInfoLabelController::returnForward() {
    dismissViewController(true);
}

// The save fails on any non-zero status of the POST, also with an empty message; the list read
// back is taken whatever its status.
void ZTUserInfoLabelController::submit() {
    // A second "提交" while saving_ is set sends nothing.
    if (saving_) return;
    saving_ = true;
    ZTHub::progress(this, QStringLiteral("保存中..."));
    const auto reply =
        ZTApiUserInfoService::apiUpdateLabel(labelNameList(myLabeItems_))
            // The progress closes with the save's reply, before the list is read back; the owner
            // is only compared there.
            .flattenMap([busy = static_cast<const QObject*>(this)](
                            const std::shared_ptr<ZTBaseResponseModel>& reply) {
                ZTHub::dismiss(busy);
                if (reply->status != 0)
                    return platform::Signal<std::shared_ptr<ZTLabelResponse>>::error(
                        platform::Error(reply->msg.isNull() ? QStringLiteral("") : reply->msg, 0));
                return ZTApiUserInfoService::apiFetchPersonalLabel();
            })
            .replay();
    // The profile takes the labels the service keeps also when the student has left the editor
    // before the reply (core/api/ZTSave.h says how), while the student it was sent for is signed
    // in.
    reply.subscribe(ZTScopes::account(),
                    [target = delegate_](const std::shared_ptr<ZTLabelResponse>& saved) {
                        // delegate_ is weak and captured by value, so a delegate that has gone
                        // away is skipped, and this does not have to outlive the reply.
                        if (target) target->userInfoLabelUpdateSuccess(saved->items);
                    });
    // The editor's own part: the message and the close, or the failure.
    reply.subscribe(
        this,
        [this](const std::shared_ptr<ZTLabelResponse>&) {
            // Shows the message with a duration of 1, then closes the editor.
            ZTHub::success(
                QStringLiteral("更新成功"), 1, [this] { returnForward(); }, this);
        },
        [this](const platform::Error& error) {
            // Only a failure clears saving_, which allows "提交" to be tried again; the error's
            // description is toasted.
            saving_ = false;
            platform::log(error.debugString());
            ZTHub::toast(error.localizedDescription());
        });
}
