#pragma once

#include <QStringList>
#include <functional>

#include "me/ZTPickerOverlay.h"

// The school period picker: the years from ten before this year to nine after it on two columns,
// "入学时间" (start) and "离校时间" (end), both at the first year to begin with; the end never
// stays before the start. "确定" hands the two years, as text, to the registered block, once.
class ZTSchollPeriodPicker : public ZTPickerOverlay {
    Q_OBJECT
public:
    using WillDismissBlock = std::function<void(const QString& start, const QString& end)>;

    explicit ZTSchollPeriodPicker(QWidget* parent = nullptr);

    void setTapBlankDimiss(bool on) { setTapBlankDismiss(on); }
    // Replaces an earlier block.
    void registerViewWillDissmissWithBlock(WillDismissBlock block) {
        willDissmissBlock_ = std::move(block);
    }
    const QStringList& years() const { return years_; }

protected:
    void report() override;

private:
    void perperDatas();
    void keepEndNotBeforeStart();

    QStringList years_;
    WillDismissBlock willDissmissBlock_;
};
