/*
 * Fills the list of years once, then serves it to both wheel columns with the two titles above
 * them. Any selection runs the check that drags the end along with the start. At confirm, report
 * hands the block the text of the two selected rows.
 */
#include "me/ZTSchollPeriodPicker.h"

#include <QHBoxLayout>

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
enum Column { Start = 0, End = 1 };
// For the current year Y the list runs from Y - 10 to Y + 9: 20 rows.
constexpr int kYearsBefore = 10;
constexpr int kYearsAfter = 9;

platform::Label* columnTitle(const QString& text, QWidget* parent) {
    auto* title = new platform::Label(text, parent);
    title->setAlignment(Qt::AlignHCenter);
    platform::setBackgroundColor(title, Qt::white);
    // Each title is half the screen wide; the stretch between them takes any remainder.
    title->setFixedWidth(int(Constant::screenWidth()) / 2);
    return title;
}
}  // namespace

ZTSchollPeriodPicker::ZTSchollPeriodPicker(QWidget* parent) : ZTPickerOverlay(parent) {
    perperDatas();
    headerRow()->addWidget(columnTitle(QStringLiteral("入学时间"), this));
    headerRow()->addStretch();
    headerRow()->addWidget(columnTitle(QStringLiteral("离校时间"), this));

    platform::PickerView* w = wheel();
    w->setShowsSelectionIndicator(true);
    w->setRowCount(this, [this](int component) {
        // Any other column has no rows.
        return component == Start || component == End ? int(years_.size()) : 0;
    });
    w->setRowView(this, [this](int row, int, QWidget* reusing) -> QWidget* {
        auto* label = qobject_cast<platform::Label*>(reusing);
        // A new label gets its font and centring once; a reused label keeps them and only gets new
        // text.
        if (!label) {
            label = new platform::Label();
            label->setFont(platform::systemFont(look::kBodyFontPt));
            label->setAlignment(Qt::AlignHCenter);
        }
        // value() gives an empty string for a row out of range, so such a row shows blank.
        label->setText(years_.value(row));
        return label;
    });
    // Runs after a change in either column.
    w->setDidSelectRow(this, [this](int, int) { keepEndNotBeforeStart(); });
    w->setNumberOfComponents(2);
    w->setComponentTitle(Start, QStringLiteral("入学时间"));
    w->setComponentTitle(End, QStringLiteral("离校时间"));
}

void ZTSchollPeriodPicker::perperDatas() {
    const int year = platform::Clock::current().now().date().year();
    for (int y = year - kYearsBefore; y <= year + kYearsAfter; ++y) years_ << QString::number(y);
}

// Raising the start above the end drags the end along; lowering the end below the start brings
// it back to the start.
void ZTSchollPeriodPicker::keepEndNotBeforeStart() {
    const int start = wheel()->selectedRow(Start);
    // For example, start at row 5 and end at row 3 moves the end to row 5. With start at row 2 and
    // end at row 4, nothing changes.
    if (start > wheel()->selectedRow(End)) wheel()->selectRow(start, End, true);
}

void ZTSchollPeriodPicker::report() {
    if (!willDissmissBlock_) return;
    // An out-of-range selected row hands over an empty string rather than failing.
    willDissmissBlock_(years_.value(wheel()->selectedRow(Start)),
                       years_.value(wheel()->selectedRow(End)));
}
