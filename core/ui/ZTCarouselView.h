#pragma once

#include "platform/ui/lists/CarouselView.h"

// The application's banner carousel set-up: the Home header and the Life tab build theirs here.
class ZTCarouselView : public platform::CarouselView {
    Q_OBJECT
public:
    // The height both tabs give their carousel.
    static constexpr int kHeightPt = 135;

    explicit ZTCarouselView(QWidget* parent = nullptr) : platform::CarouselView(parent) {}

    // A new carousel of class T that advances on its own every 3 seconds, with its page indicator
    // at the bottom edge, as wide as its dots, centred and 18 points high.
    template <typename T = ZTCarouselView>
    static T* defaultConfigCarouselView() {
        auto* carousel = new T();
        configure(carousel);
        return carousel;
    }

private:
    static void configure(platform::CarouselView* carousel);
};
