#pragma once

#include "platform/image/Image.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/RefreshHeader.h"

namespace platform {
class Label;
class Timer;
}  // namespace platform

// The feed's pull-down header: a centred state text with a small image left of it that turns
// once every 0.5 s while the feed loads. Its end first shows for 0.5 s whether the network was
// reachable ("刷新成功" / "刷新失败，请检查网络设置！" beside "load_ok"), then lets the base end.
class ZTSquareRefreshHeader : public platform::RefreshHeader {
    Q_OBJECT
public:
    // An image view that can be turned about its centre.
    class SpinningImageView : public platform::ImageView {
    public:
        using platform::ImageView::ImageView;
        qreal rotation() const { return rotation_; }
        void setRotation(qreal degrees);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        qreal rotation_ = 0;
    };

    static constexpr int kHeight = 50;
    static constexpr qint64 kTurnMs = 500;
    static constexpr qint64 kEndDisplayMs = 500;
    static inline const QString kIdleText = QStringLiteral("下拉刷新");
    static inline const QString kPullingText = QStringLiteral("可以松开了");
    static inline const QString kRefreshingText = QStringLiteral("努力刷新中...");
    static inline const QString kSucceededText = QStringLiteral("刷新成功");
    static inline const QString kOfflineText = QStringLiteral("刷新失败，请检查网络设置！");

    explicit ZTSquareRefreshHeader(QWidget* parent = nullptr);
    ~ZTSquareRefreshHeader() override;

    void setState(State state) override;
    void endRefreshing() override;
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

    platform::Label* label() const { return label_; }
    SpinningImageView* image() const { return image_; }
    platform::Image loading() const { return loading_; }

protected:
    void prepare() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void showImage(const platform::Image& image);

    platform::Label* label_ = nullptr;
    SpinningImageView* image_ = nullptr;
    platform::Image loading_;
    platform::Timer* spin_ = nullptr;
    qint64 spinStartMs_ = 0;
};
