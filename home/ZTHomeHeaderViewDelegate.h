/*
 * Declares two Home header tap callbacks with empty default bodies, so a delegate overrides only
 * the taps it handles.
 */
#pragma once

#include "platform/foundation/Weak.h"

#include <QtGlobal>
#include <memory>

class ZTExtensionItem;
class ZTSlideItem;

// Taps in the Home header. Both are optional.
class ZTHomeHeaderViewDelegate : public platform::Trackable {
public:
    virtual ~ZTHomeHeaderViewDelegate() = default;
    // Receives the tapped extension item and its position in the header.
    virtual void homeHeaderViewItemClick(const std::shared_ptr<ZTExtensionItem>& item,
                                         qint64 index) {
        Q_UNUSED(item);
        Q_UNUSED(index);
    }
    virtual void homeHeaderViewSlideItemClick(const std::shared_ptr<ZTSlideItem>& item,
                                              qint64 index) {
        Q_UNUSED(item);
        Q_UNUSED(index);
    }
};
