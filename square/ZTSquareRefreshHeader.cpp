/*
 * Drives the feed's pull-down header. prepare builds the state label, the turnable image and a
 * repeating timer. setState swaps the label text, and on Refreshing it shows the loading picture
 * and starts the turn. endRefreshing stops the turn, shows the done picture and a
 * network-reachability text, and hands over to the base after a delay. The angle is worked out
 * from elapsed clock time, not counted per tick, so a late or missed tick never slows the turn.
 * relayout centres the label, hangs the image to its left, and runs after each text or image
 * change.
 */
#include "square/ZTSquareRefreshHeader.h"

#include <QPainter>

#include "core/cache/ZTSQLiteTool.h"
#include "core/ui/UIColorExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/VisibleTimer.h"

namespace {
constexpr int kImageGap = 10;       // image's right edge to the text's left edge
constexpr qint64 kSpinStepMs = 25;  // how often the turning image is redrawn
}  // namespace

void ZTSquareRefreshHeader::SpinningImageView::setRotation(qreal degrees) {
    rotation_ = degrees;
    update();
}

void ZTSquareRefreshHeader::SpinningImageView::paintEvent(QPaintEvent* event) {
    // An unturned image draws as a plain image view; only a turned one needs the painter set up
    // below.
    if (rotation_ == 0) return platform::ImageView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(rotation_);
    // Translating, rotating and translating back turns the drawing about the view's centre instead
    // of its top-left corner.
    painter.translate(-centre);
    image().draw(&painter, imageRect());
}

ZTSquareRefreshHeader::ZTSquareRefreshHeader(QWidget* parent) : platform::RefreshHeader(parent) {}

ZTSquareRefreshHeader::~ZTSquareRefreshHeader() = default;

void ZTSquareRefreshHeader::prepare() {
    // Only the height is fixed at 50; the width stays whatever the header already has.
    resize(width(), kHeight);
    loading_ = platform::Image::named(QStringLiteral("load-1"));
    label_ = new platform::Label(this);
    label_->setObjectName(QStringLiteral("refreshStateLabel"));
    label_->setTextColor(UIColorExtension::colorWithRGB(179, 179, 179));
    label_->setAlignment(Qt::AlignHCenter);
    label_->setText(kIdleText);
    image_ = new SpinningImageView(this);
    image_->setObjectName(QStringLiteral("refreshStateImage"));
    image_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    spin_ = new platform::Timer(this);
    connect(spin_, &platform::Timer::fired, this, [this] {
        const qint64 elapsed = platform::Clock::current().now().toMSecsSinceEpoch() - spinStartMs_;
        // For example, 1,260 ms after the start: 1260 % 500 = 260, and 260/500 × 360 = 187.2
        // degrees.
        image_->setRotation(360.0 * qreal(elapsed % kTurnMs) / qreal(kTurnMs));
    });
    platform::runWhileVisible(spin_, this);
    // relayout returns early while label_ is null, so resizes before this point lay nothing out;
    // it is run here once the views exist.
    relayout();
    platform::RefreshHeader::prepare();
}

void ZTSquareRefreshHeader::setState(State state) {
    // A repeated state returns at once, so a second Refreshing does not restart the turn from
    // zero.
    if (state == this->state()) return;
    platform::RefreshHeader::setState(state);
    switch (state) {
        case Idle:
            label_->setText(kIdleText);
            break;
        case Pulling:
            label_->setText(kPullingText);
            break;
        case Refreshing:
            label_->setText(kRefreshingText);
            // Only Refreshing sets a picture. Idle and Pulling keep whatever was shown last, such
            // as load_ok after an end.
            showImage(loading_);
            startAnimation();
            break;
        default:
            // Any other state changes no text and skips the relayout.
            return;
    }
    relayout();
}

void ZTSquareRefreshHeader::endRefreshing() {
    stopAnimation();
    showImage(platform::Image::named(QStringLiteral("load_ok")));
    // The text tells whether the network was reachable at this moment, not how the request went.
    label_->setText(ZTSQLiteTool::shareTool().netFlag() ? kSucceededText : kOfflineText);
    relayout();
    // The base end comes kEndDisplayMs later, so the outcome text stays on screen for that long.
    platform::after(kEndDisplayMs, this, [this] { platform::RefreshHeader::endRefreshing(); });
}

void ZTSquareRefreshHeader::startAnimation() {
    spinStartMs_ = platform::Clock::current().now().toMSecsSinceEpoch();
    image_->setRotation(0);
    spin_->start(kSpinStepMs);
}

void ZTSquareRefreshHeader::stopAnimation() {
    spin_->stop();
    image_->setRotation(0);
}

bool ZTSquareRefreshHeader::isAnimating() const {
    // spin_ is null before prepare, so this answers false then.
    return spin_ && spin_->isStarted();
}

void ZTSquareRefreshHeader::showImage(const platform::Image& image) {
    image_->setImage(image);
}

void ZTSquareRefreshHeader::resizeEvent(QResizeEvent* event) {
    platform::RefreshHeader::resizeEvent(event);
    relayout();
}

void ZTSquareRefreshHeader::relayout() {
    if (!label_) return;
    const QSize text = label_->sizeHint();
    const QPoint centre = rect().center();
    // For example, a 375×50 header and an 80×20 text: QRect::center gives (187, 24), so the
    // label's top-left is (147, 14).
    label_->setGeometry(centre.x() - text.width() / 2, centre.y() - text.height() / 2, text.width(),
                        text.height());
    const QSize picture = image_->image().size().toSize();
    // The image's right edge stays kImageGap left of the text. For example, a 20-wide image beside
    // a label at x 147 goes at x 117.
    image_->setGeometry(label_->x() - kImageGap - picture.width(),
                        centre.y() - picture.height() / 2, picture.width(), picture.height());
}
