#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>

#include "platform/foundation/Weak.h"
#include "platform/image/Asset.h"
#include "platform/ui/screens/ViewController.h"

class QLabel;

namespace platform {

class AssetPickerController;
class Button;
class CollectionView;
class ImageView;

class AssetPickerControllerDelegate : public Trackable {
public:
    // The user chose these photos (in the order they were selected); the picker closes itself
    // right after this returns, unless it is part of another screen, which then closes it.
    virtual void assetPickerDidFinishPicking(AssetPickerController* picker,
                                             const QList<Asset>& assets) = 0;
    virtual void assetPickerDidCancel(AssetPickerController* picker) { Q_UNUSED(picker); }
    // The maximum-reached notice (sent by the selection rule).
    virtual void assetPickerDidMaximum(AssetPickerController* picker) { Q_UNUSED(picker); }
};

// The multi-photo album picker over the user's Pictures folder: a grid of the photos, newest
// first; a tap selects or deselects a photo, "完成" reports the chosen ones and "取消" closes.
// Whether a tapped photo may be selected is decided by one rule for the whole application,
// which the application may replace (by default: the selection filter accepts it and fewer than
// the maximum are selected).
class AssetPickerController : public ViewController {
    Q_OBJECT
public:
    using SelectionRule = std::function<bool(AssetPickerController* picker, const Asset& asset)>;

    explicit AssetPickerController(QObject* parent = nullptr);
    ~AssetPickerController() override;

    // The delegate is not owned; one that is destroyed is never called again.
    void setDelegate(AssetPickerControllerDelegate* delegate);
    AssetPickerControllerDelegate* delegate() const;

    int maximumNumberOfSelection() const { return maximum_; }
    void setMaximumNumberOfSelection(int maximum) { maximum_ = std::max(0, maximum); }
    void setSelectionFilter(std::function<bool(const Asset&)> filter) {
        filter_ = std::move(filter);
    }
    // True when the filter (if any) accepts the asset.
    bool selectionFilterAccepts(const Asset& asset) const { return !filter_ || filter_(asset); }

    // The folder shown; the user's Pictures folder unless set before the view loads.
    void setFolder(const QString& folder) { folder_ = folder; }
    QString folder() const { return folder_; }

    // The photos, once listed: the listing runs on a picture thread after the view loads.
    QList<Asset> assets() const { return assets_; }
    bool isListed() const { return listed_; }
    QList<Asset> selectedAssets() const;
    int selectedCount() const { return int(selected_.size()); }

    // A tap on photo `index`: deselects a selected one; else, when the rule allows it, reads the
    // photo on a picture thread (its cell shows a wheel meanwhile, and further taps on it wait)
    // and selects it once read, if the rule still allows it (one that cannot be read is refused
    // with a short message in the HUD). Returns whether the photo is selected now.
    bool tapAsset(int index);
    // Whether photo `index` was tapped and is being read.
    bool isReading(int index) const { return reading_.contains(index); }
    // "完成": reports the selection, then closes (see the delegate).
    void finishPicking();
    // "取消".
    void cancel();

    static void setSelectionRule(SelectionRule rule);
    static SelectionRule selectionRule();
    static bool defaultSelectionRule(AssetPickerController* picker, const Asset& asset);

    CollectionView* gridView() const { return grid_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    class Grid;
    void updateTitle();
    // Shows photo `index`'s thumbnail in `view`: at once when it was made before, else a
    // placeholder now and the thumbnail once a background thread has read it.
    void showThumbnail(int index, ImageView* view);
    void readThenSelect(int index);
    void takeRead(int index, bool readable);
    void showSelection(int index);

    Weak<AssetPickerControllerDelegate> delegate_;
    int maximum_ = 0;
    std::function<bool(const Asset&)> filter_;
    QString folder_;
    QList<Asset> assets_;
    QList<int> selected_;            // indexes, in the order chosen
    QCache<int, Image> thumbnails_;  // by index, costed in bytes
    QSet<int> thumbnailing_;         // thumbnails on their way
    QList<int> reading_;             // tapped photos being read, in the order tapped
    QHash<int, bool> read_;          // of those, the ones read: whether they can be
    bool listed_ = false;
    CollectionView* grid_ = nullptr;
    Grid* gridSource_ = nullptr;
    Button* doneButton_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    bool closing_ = false;
};

}  // namespace platform
