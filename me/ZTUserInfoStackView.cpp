#include "me/ZTUserInfoStackView.h"

#include <algorithm>

#include "core/Constant.h"
#include "me/ZTBaseMenuItem.h"
#include "me/ZTMenuItemView.h"

namespace {
int screenWidth() {
    return int(Constant::screenWidth());
}
}  // namespace

ZTUserInfoStackView::ZTUserInfoStackView(QWidget* parent) : platform::ScrollView(parent) {}

void ZTUserInfoStackView::addStackView(QWidget* view) {
    auto* row = qobject_cast<ZTBaseMenuItem*>(view);
    if (!row) return;
    const int y = subMenuItem_.isEmpty() ? 0 : subMenuItem_.last()->geometry().bottom() + 1;
    row->setParent(contentView());
    row->setGeometry(0, y, screenWidth(), qRound(row->height()));
    row->show();
    subMenuItem_.append(row);
    setContentSize(QSizeF(screenWidth(), contentHeight()));
}

double ZTUserInfoStackView::contentHeight() const {
    double sum = 0;
    for (ZTBaseMenuItem* row : subMenuItem_) sum += row->height();
    return sum;
}

void ZTUserInfoStackView::updateLayoutWithMark(const QString& mark) {
    updateLayoutFrom(findMenuItemByMark(mark));
}

void ZTUserInfoStackView::updateLayoutFrom(const ZTBaseMenuItem* from) {
    const qsizetype first =
        std::max<qsizetype>(0, subMenuItem_.indexOf(const_cast<ZTBaseMenuItem*>(from)));
    for (qsizetype i = first; i < subMenuItem_.size(); ++i) {
        ZTBaseMenuItem* row = subMenuItem_.at(i);
        const int y = i == 0 ? 0 : subMenuItem_.at(i - 1)->geometry().bottom() + 1;
        row->setGeometry(0, y, screenWidth(), qRound(row->height()));
        if (i == subMenuItem_.size() - 1)
            setContentSize(QSizeF(screenWidth(), row->geometry().bottom() + 1));
    }
}

qsizetype ZTUserInfoStackView::findMenuItemIndexByIdentity(const QString& mark) const {
    for (qsizetype i = 0; i < subMenuItem_.size(); ++i)
        if (subMenuItem_.at(i)->equalsMark(mark)) return i;
    return 0;
}

ZTBaseMenuItem* ZTUserInfoStackView::findMenuItemByMark(const QString& mark) const {
    for (ZTBaseMenuItem* row : subMenuItem_)
        if (row->equalsMark(mark)) return row;
    return nullptr;
}

QWidget* ZTUserInfoStackView::findMenuItemRightViewByMark(const QString& mark) const {
    for (ZTBaseMenuItem* row : subMenuItem_) {
        auto* titled = qobject_cast<ZTMenuItemView*>(row);
        if (titled && titled->equalsMark(mark)) return titled->rightView();
    }
    return nullptr;
}
