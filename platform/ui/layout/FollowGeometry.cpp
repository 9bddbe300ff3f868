/*
 * Keeps a geometry up to date by installing a Follower as event filter on each watched widget. A
 * resize, move or show of any of them reruns the placement. The Follower is a child of the first
 * watched widget and deletes itself once the owner is destroyed.
 */
#include "platform/ui/layout/FollowGeometry.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

// Lives on the first watched widget; goes away with it or with the owner.
class Follower : public QObject {
public:
    Follower(std::initializer_list<QWidget*> watched, const QObject* owner,
             std::function<void()> place)
        : QObject(*watched.begin()), owner_(owner), place_(std::move(place)) {
        for (QWidget* w : watched) {
            watched_.append(w);
            w->installEventFilter(this);
        }
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }

    void place() {
        // The owner or another watched widget may already be gone; placement is skipped then.
        if (!owner_) return;
        for (const auto& w : watched_)
            if (!w) return;
        place_();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show) place();
        // Events pass on unchanged.
        return false;
    }

private:
    QPointer<const QObject> owner_;
    QList<QPointer<QWidget>> watched_;
    std::function<void()> place_;
};

}  // namespace

void followGeometry(std::initializer_list<QWidget*> watched, const QObject* owner,
                    std::function<void()> place) {
    // Nothing is installed for an empty list, a null owner or widget, or an empty callback;
    // otherwise place runs once at once.
    if (watched.size() == 0 || !owner || !place) return;
    for (QWidget* w : watched)
        if (!w) return;
    (new Follower(watched, owner, std::move(place)))->place();
}

}  // namespace platform
