#pragma once

#include <QList>

#include "platform/ui/lists/ScrollView.h"

class ZTBaseMenuItem;
class ZTMenuItemView;

// The scrollable stack of menu rows: each row full screen width and its own height, one under
// the other in the order added; the content as tall as the rows. A row whose height changed is
// re-stacked with the rows below it.
class ZTUserInfoStackView : public platform::ScrollView {
    Q_OBJECT
public:
    explicit ZTUserInfoStackView(QWidget* parent = nullptr);

    // Appends a row at the bottom; anything that is not a menu row is ignored.
    void addStackView(QWidget* view);
    const QList<ZTBaseMenuItem*>& subMenuItem() const { return subMenuItem_; }
    // The sum of the rows' heights.
    double contentHeight() const;
    // Re-places the marked row and every row below it (all rows for a mark no row carries).
    void updateLayoutWithMark(const QString& mark);
    // The same from `row` down (all rows for a row not in the stack).
    void updateLayoutFrom(const ZTBaseMenuItem* row);
    // The position of the first row with the mark; 0 when none has it.
    qsizetype findMenuItemIndexByIdentity(const QString& mark) const;
    ZTBaseMenuItem* findMenuItemByMark(const QString& mark) const;
    // The right-hand view of the first titled row with the mark, once built.
    QWidget* findMenuItemRightViewByMark(const QString& mark) const;

private:
    QList<ZTBaseMenuItem*> subMenuItem_;
};
