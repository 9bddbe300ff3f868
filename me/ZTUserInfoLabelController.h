#pragma once

#include "platform/foundation/Weak.h"

#include "core/model/ZTLableItem.h"
#include "platform/json/JsonModel.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTInputTextField;

// Told of the saved labels, as the server lists them after the save.
class ZTUserInfoLabelControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoLabelControllerDelegate() = default;
    virtual void userInfoLabelUpdateSuccess(const platform::ModelList<ZTLableItem>& items) {
        Q_UNUSED(items);
    }
};

// The personal labels editor "个性标签": up to nine labels of the student's own, typed (1 to 5
// UTF-16 units) or picked from the recommended ones ("推荐"), removed with a tap; "提交" saves
// them ("Label") and hands the server's list back. Nothing is sent before "提交".
class ZTUserInfoLabelController : public platform::ViewController,
                                  public platform::CollectionViewDataSource,
                                  public platform::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit ZTUserInfoLabelController(platform::ModelList<ZTLableItem> labelItems,
                                       QObject* parent = nullptr);

    void setDelegate(ZTUserInfoLabelControllerDelegate* delegate) { delegate_ = delegate; }
    ZTInputTextField* labeInputView() const { return labeInputView_; }
    ZTBlueButton* addLabelButton() const { return addLabelButton_; }
    platform::CollectionView* myLabelView() const { return myLabelView_; }
    platform::CollectionView* hotLabelView() const { return hotLabelView_; }
    const platform::ModelList<ZTLableItem>& myLabeItems() const { return myLabeItems_; }
    const platform::ModelList<ZTLableItem>& hotLabelItems() const { return hotLabelItems_; }

    void returnForward();
    void submit();
    // Whether a label of this name may join mine; else the refusal is toasted.
    bool validAddMyLabel(const QString& name);
    static bool hasSameLabelItem(const platform::ModelList<ZTLableItem>& items,
                                 const QString& name);
    // The wire form of the labels: each name preceded by a comma ("" for none).
    static QString labelNameList(const platform::ModelList<ZTLableItem>& items);

    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView* collectionView,
                       const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView* collectionView,
                       const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    QWidget* middleLineView();
    void loadHotLabels();
    void addTypedLabel();
    void pickHotLabel(int index);
    void removeMyLabel(int index);
    void appendToMine(std::shared_ptr<ZTLableItem> item);
    void growMyLabels(double height);

    platform::Weak<ZTUserInfoLabelControllerDelegate> delegate_;
    platform::ModelList<ZTLableItem> myLabeItems_;
    platform::ModelList<ZTLableItem> hotLabelItems_;
    ZTInputTextField* labeInputView_ = nullptr;
    ZTBlueButton* addLabelButton_ = nullptr;
    platform::CollectionView* myLabelView_ = nullptr;
    platform::CollectionView* hotLabelView_ = nullptr;
    // From "提交" until a failure: the list is read back after the save without a progress
    // display, then the success message shows, and "提交" sends nothing more meanwhile.
    bool saving_ = false;
};
