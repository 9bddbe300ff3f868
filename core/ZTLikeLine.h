#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/reactive/Signal.h"
#include "platform/reactive/Subject.h"

// A like the student asked for: the topic and the state asked.
struct ZTTopicLikeAsked {
    QString topicId;
    bool isLike = false;
};

// The signed-in session's likes on their way to the service, one line per topic. The likes of one
// topic reach the service in the order tapped: while one is on its way the last tap since waits
// for it to end (a later tap replaces a waiting one) and then goes, unless the one that ended
// already left the service in the state it asks for.
//
// The line belongs to the session scope (core/ZTScopes.h): a sign-out deletes it, and with it the
// taps waiting their turn (they never go) and what it knew of the likes on their way (their
// replies reach nobody). Main thread only.
class ZTLikeLine : public QObject {
    Q_OBJECT
public:
    // Sends one like now; `ended` hears, once, whether the service took it (false: it failed),
    // unless `owner` is gone by then.
    using Send =
        std::function<void(const QString& topicId, const QString& targetAccountId, bool isLike,
                           const QObject* owner, std::function<void(bool taken)> ended)>;

    // The line of the session signed in now, made on first use.
    static ZTLikeLine& ofSession();

    // A like tapped: sent with `send` now, or once the like of the topic on its way has ended.
    void ask(const QString& topicId, const QString& targetAccountId, bool isLike, Send send);
    // The state the last like of a topic asks for while a like of it is on its way or waiting its
    // turn; none once the service has answered the last one. A reply read meanwhile may predate
    // the like: the screens show the asked state over it.
    std::optional<bool> onItsWay(const QString& topicId) const;
    // Every like as it is asked for (also one that waits its turn).
    platform::Signal<ZTTopicLikeAsked> asked() const { return asked_.signal(); }

private:
    ZTLikeLine() = default;

    struct Tap {
        QString targetAccountId;
        bool isLike = false;
        Send send;
    };
    // A topic's like on its way, and the tap made since that waits for it.
    struct Line {
        bool sentLike = false;
        std::optional<Tap> waiting;
    };

    void go(const QString& topicId, const Tap& tap);
    void ended(const QString& topicId, bool taken);

    QHash<QString, Line> lines_;  // only topics with a like on its way
    platform::Subject<ZTTopicLikeAsked> asked_;
};
