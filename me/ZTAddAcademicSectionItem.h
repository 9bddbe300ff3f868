#pragma once

#include "me/ZTBaseMenuItem.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// The education section's header row: the title "学历经历" and the add button "添加学习经历"
// on the right. The row's own tap does nothing; the presenter watches the button.
class ZTAddAcademicSectionItem : public ZTBaseMenuItem {
    Q_OBJECT
public:
    explicit ZTAddAcademicSectionItem(QWidget* parent = nullptr);

    platform::Button* addAcademicButton();
    platform::Label* titleView();

    void layoutSubviews() override;

private:
    platform::Button* addAcademicButton_ = nullptr;
    platform::Label* titleView_ = nullptr;
};
