#pragma once

#include <QHashFunctions>
#include <QtGlobal>
#include <compare>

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

inline size_t qHash(const IndexPath& ip, size_t seed = 0) {
    return qHashMulti(seed, ip.section, ip.row);
}

}  // namespace platform
