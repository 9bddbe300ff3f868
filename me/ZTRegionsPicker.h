#pragma once

#include <functional>
#include <memory>

#include "core/model/ZTRegions.h"
#include "me/ZTPickerOverlay.h"

// The region picker: province, city and area on three columns of one wheel over the region
// tree; another province refills the cities and areas from their first rows, another city the
// areas. "确定" hands the three chosen items to the registered block, once; a province without
// cities or a city without areas hands back none for that column.
class ZTRegionsPicker : public ZTPickerOverlay {
    Q_OBJECT
public:
    using WillDismissBlock =
        std::function<void(const std::shared_ptr<ZTProvince>&, const std::shared_ptr<ZTCity>&,
                           const std::shared_ptr<ZTArea>&)>;

    explicit ZTRegionsPicker(std::shared_ptr<ZTRegions> regions, QWidget* parent = nullptr);

    void setTapBlankDimiss(bool on) { setTapBlankDismiss(on); }
    // Replaces an earlier block.
    void registerViewWillDissmissWithBlock(WillDismissBlock block) {
        willDissmissBlock_ = std::move(block);
    }

protected:
    void report() override;

private:
    QString nameAt(int row, int component) const;
    void provinceChosen(int row);
    void cityChosen(int row);
    // Refills a column from its list and puts it back at its first row.
    void refill(int component);

    std::shared_ptr<ZTRegions> regions_;
    platform::ModelList<ZTProvince> provinces_;
    platform::ModelList<ZTCity> cities_;
    platform::ModelList<ZTArea> areas_;
    WillDismissBlock willDissmissBlock_;
};
