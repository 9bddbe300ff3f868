#pragma once

#include <QHashFunctions>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace platform {

// Margins around the scrollable content, in points, as the phone platform names them.
struct EdgeInsets {
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// A row of a table (section, row) or an item of a grid (section, item).
struct IndexPath {
    int section = 0;
    int row = 0;
    int item() const { return row; }
    static IndexPath forRow(int row, int section = 0) { return {section, row}; }
    static IndexPath forItem(int item, int section = 0) { return {section, item}; }
    auto operator<=>(const IndexPath&) const = default;
};

// The path `step` places on from `to` across sections (an empty section has none), if there is
// one: `sections` sections, `count(section)` rows or items in each.
template <typename Count>
std::optional<IndexPath> pathBeside(IndexPath to, int step, int sections, Count count) {
    do {
        to.row += step;
        if (to.row < 0) {
            if (--to.section < 0) return std::nullopt;
            to.row = count(to.section);
        } else if (to.row >= count(to.section)) {
            if (++to.section >= sections) return std::nullopt;
            to.row = -1;
        }
    } while (to.row < 0 || to.row >= count(to.section));
    return to;
}

inline size_t qHash(const IndexPath& ip, size_t seed = 0) {
    return qHashMulti(seed, ip.section, ip.row);
}

}  // namespace platform
