/*
 * Applies the shared carousel settings: a 3-second auto-scroll and an 18-point page indicator at
 * the bottom.
 */
#include "core/ui/ZTCarouselView.h"

void ZTCarouselView::configure(platform::CarouselView* carousel) {
    carousel->setAutoScrollInterval(3.0);
    carousel->setPageControlAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    carousel->setPageControlHeight(18);
    carousel->setPageControlMargin(0);
}
