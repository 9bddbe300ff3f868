/*
 * Keeps the current city and area lists beside the province list. The wheel's row-count and
 * row-view callbacks read these lists by column. Choosing a province or a city swaps the lists
 * below it, reloads those columns and returns them to row 0. At confirm, report walks the tree
 * from the selected rows rather than from the held lists.
 */
#include "me/ZTRegionsPicker.h"

#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"

namespace {
enum Column { Province = 0, City = 1, Area = 2 };

template <typename T>
std::shared_ptr<T> itemAt(const platform::ModelList<T>& list, int row) {
    // Any row outside the list, negative ones included, gives null instead of an out-of-range
    // access.
    return row >= 0 && row < list.size() ? list.at(row) : nullptr;
}
}  // namespace

ZTRegionsPicker::ZTRegionsPicker(std::shared_ptr<ZTRegions> regions, QWidget* parent)
    : ZTPickerOverlay(parent), regions_(std::move(regions)) {
    // A null tree leaves all three lists empty: every column has no rows, and report hands back
    // three nulls.
    if (regions_) provinces_ = regions_->items;
    // The starting lists follow the first province and that province's first city.
    if (auto first = itemAt(provinces_, 0)) cities_ = first->items;
    if (auto first = itemAt(cities_, 0)) areas_ = first->items;

    platform::PickerView* w = wheel();
    w->setRowCount(this, [this](int component) {
        switch (component) {
            case Province:
                return int(provinces_.size());
            case City:
                return int(cities_.size());
            default:
                // The default case covers the area column and any other column number.
                return int(areas_.size());
        }
    });
    w->setRowView(this, [this](int row, int component, QWidget* reusing) -> QWidget* {
        auto* label = qobject_cast<platform::Label*>(reusing);
        if (!label) label = new platform::Label();
        label->setFont(platform::systemFont(look::kBodyFontPt));
        label->setText(nameAt(row, component));
        return label;
    });
    w->setDidSelectRow(this, [this](int row, int component) {
        if (component == Province) provinceChosen(row);
        if (component == City) cityChosen(row);
    });
    w->setNumberOfComponents(3);
}

QString ZTRegionsPicker::nameAt(int row, int component) const {
    switch (component) {
        case Province:
            if (auto p = itemAt(provinces_, row)) return p->name;
            break;
        case City:
            if (auto c = itemAt(cities_, row)) return c->name;
            break;
        default:
            if (auto a = itemAt(areas_, row)) return a->name;
    }
    return QString();
}

void ZTRegionsPicker::provinceChosen(int row) {
    const auto province = itemAt(provinces_, row);
    cities_ = province ? province->items : platform::ModelList<ZTCity>();
    refill(City);
    // A new province also resets the areas from its first city, because the city column goes back
    // to row 0. A province without cities leaves both cities and areas empty.
    cityChosen(0);
}

void ZTRegionsPicker::cityChosen(int row) {
    const auto city = itemAt(cities_, row);
    areas_ = city ? city->items : platform::ModelList<ZTArea>();
    refill(Area);
}

void ZTRegionsPicker::refill(int component) {
    wheel()->reloadComponent(component);
    wheel()->selectRow(0, component, true);
}

void ZTRegionsPicker::report() {
    if (!willDissmissBlock_) return;
    const auto province = itemAt(provinces_, wheel()->selectedRow(Province));
    // Each level is looked up among its parent's children, so a missing parent or an out-of-range
    // row gives null for that level and for every level below it.
    const auto city = province ? itemAt(province->items, wheel()->selectedRow(City)) : nullptr;
    const auto area = city ? itemAt(city->items, wheel()->selectedRow(Area)) : nullptr;
    willDissmissBlock_(province, city, area);
}
