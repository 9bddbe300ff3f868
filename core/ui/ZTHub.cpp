#include "core/ui/ZTHub.h"

#include <QPointer>

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/screens/ProgressHUD.h"

namespace {
platform::ProgressHUD& hud() {
    return platform::ProgressHUD::shared();
}
}  // namespace

void ZTHub::toast(const QString& text) {
    const QString shown = text.isNull() ? QStringLiteral("") : text;
    hud().setOffsetFromCenter(QPointF(0, 0.4 * Constant::screenHeight()));
    hud().setErrorImage(platform::Image());
    hud().setBackgroundColor(look::platformGrayColor());
    hud().setForegroundColor(Qt::white);
    hud().showError(shown);
}

void ZTHub::progress(const QObject* owner, const QString& status) {
    hud().setForegroundColor(Qt::white);
    hud().setBackgroundColor(QColor::fromRgbF(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0));
    hud().resetOffsetFromCenter();
    hud().showProgress(status, platform::ProgressHUD::MaskType::Black, owner);
}

void ZTHub::dismiss(const QObject* owner) {
    hud().dismissProgress(owner);
}

void ZTHub::success(const QString& text, qint64 delayClose) {
    success(text, delayClose, {});
}

void ZTHub::success(const QString& text, qint64 delayClose, std::function<void()> completion,
                    const QObject* context) {
    hud().showSuccess(text);
    // Never cancelled. It hides this message only: a progress display shown within the delay
    // covers a request still running (hiding it would let the step start twice), and a toast
    // shown since keeps its reading time.
    const quint64 shown = hud().shownMessage();
    QPointer<const QObject> guard(context);
    const bool bound = context != nullptr;
    platform::Clock::current().schedule(
        delayClose * 1000, [completion = std::move(completion), shown, guard, bound]() {
            hud().dismissIfStillShown(shown);
            if (completion && (!bound || guard)) completion();
        });
}
