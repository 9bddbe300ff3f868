/*
 * Keeps each topic's likes in order. ask sends a tap at once when the topic has no line; otherwise
 * it parks the tap as that line's single waiting tap. ended runs from the send's reply and either
 * drops the line or sends the waiting tap through go. The object is a direct child of the session
 * scope, so ofSession finds it again until a sign-out deletes it.
 */
#include "core/ZTLikeLine.h"

#include <utility>

#include "core/ZTScopes.h"

ZTLikeLine& ZTLikeLine::ofSession() {
    if (auto* line =
            ZTScopes::session()->findChild<ZTLikeLine*>(QString(), Qt::FindDirectChildrenOnly))
        return *line;
    auto* line = new ZTLikeLine();
    ZTScopes::keepForSession(line);
    return *line;
}

void ZTLikeLine::ask(const QString& topicId, const QString& targetAccountId, bool isLike,
                     Send send) {
    Tap tap{targetAccountId, isLike, std::move(send)};
    const auto line = lines_.find(topicId);
    if (line != lines_.end())
        line->waiting = std::move(tap);
    else
        go(topicId, tap);
    // Last: a listener may end the session, and this line with it.
    asked_.sendNext({topicId, isLike});
}

std::optional<bool> ZTLikeLine::onItsWay(const QString& topicId) const {
    const auto line = lines_.constFind(topicId);
    if (line == lines_.constEnd()) return std::nullopt;
    return line->waiting ? line->waiting->isLike : line->sentLike;
}

void ZTLikeLine::go(const QString& topicId, const Tap& tap) {
    lines_[topicId].sentLike = tap.isLike;
    // The reply is the line's: a sign-out that deletes the line leaves it to nobody.
    tap.send(topicId, tap.targetAccountId, tap.isLike, this,
             [this, topicId](bool taken) { ended(topicId, taken); });
}

void ZTLikeLine::ended(const QString& topicId, bool taken) {
    const auto line = lines_.find(topicId);
    if (line == lines_.end()) return;
    const std::optional<Tap> next = std::exchange(line->waiting, std::nullopt);
    // Example: if a like is taken while a later like waits, the line ends. If the first like had
    // failed, the waiting like would still go.
    if (!next || (taken && next->isLike == line->sentLike)) {
        lines_.erase(line);
        return;
    }
    go(topicId, *next);
}
