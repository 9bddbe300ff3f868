#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/ZTScopes.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/ZTHub.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/Subject.h"

// A save a screen sends for the signed-in student (a profile value, a record), and whose outcome
// outlives the screen. Every save keeps one contract:
//
// - The progress display does not keep the student on the screen, nor a second tap from sending
//   again: another screen's toast may take the place of the progress display, and the success
//   message lets touches through. So the screen keeps a flag of its own, set as it sends (or once
//   the service has taken the change) and cleared on a failure, and sends nothing while it is set.
//   Every screen that sends a change or a step keeps such a flag, through ZTSave or not.
// - The request goes out once: its reply is checked (ZTResponseSignal: a refusal becomes an
//   error), closes the progress of its waiting owner, and is replayed to every part below, which
//   all hear that one reply.
// - As the reply succeeds while the screen is there, `successText` shows for a second. The
//   student's parts then run once that message has closed (also when the screen has gone
//   meanwhile), or at once when the screen was gone by the reply (the student may leave while the
//   progress shows, as above). They are bound to the account's scope: once another student has
//   signed in they are dropped, so a late reply never lands in the wrong account.
// - The screen's parts run only while the screen is there: after the message (its row, its close)
//   or on the failure (its toast, its flags). A failure is the screen's alone.
//
//     ZTSave<ZTBaseResponseModel>::send(request, this, QStringLiteral("更新成功"))
//         .forStudent([...](const auto& saved) { ... })
//         .forScreen([this](const auto&) { returnForward(); })
//         .onFailure([this](const platform::Error& error) { ... });
//
// Main thread only.
template <typename M>
class ZTSave {
public:
    using Value = std::shared_ptr<M>;
    using Reply = platform::Signal<Value>;

    // `request` is the operation's signal as the API client returns it. `waiting` owns the
    // progress display the reply closes (the screen itself unless another screen waits).
    static ZTSave send(const Reply& request, const QObject* screen, const QString& successText,
                       const QObject* waiting = nullptr) {
        ZTSave save;
        save.screen_ = screen;
        save.reply_ =
            request.flattenMap(ZTResponseSignal::afterProgressOf(waiting ? waiting : screen))
                .replay();
        save.successText_ = successText;
        return save;
    }

    // The student's part as soon as the service has taken the save, before the message closes.
    const ZTSave& asTaken(std::function<void(const Value&)> part) const {
        reply_.subscribe(ZTScopes::account(), std::move(part));
        return *this;
    }
    // The student's part once the message has closed (see above).
    const ZTSave& forStudent(std::function<void(const Value&)> part) const {
        seen().subscribe(ZTScopes::account(), std::move(part));
        return *this;
    }
    // The screen's part once the message has closed, while the screen is there.
    const ZTSave& forScreen(std::function<void(const Value&)> part) const {
        seen().subscribe(screen_, std::move(part));
        return *this;
    }
    // The screen's own failure, while the screen is there.
    const ZTSave& onFailure(std::function<void(const platform::Error&)> failed) const {
        reply_.subscribe(screen_, nullptr, std::move(failed));
        return *this;
    }
    // The checked reply itself, for a part with an owner of its own (a sheet over the screen).
    const Reply& reply() const { return reply_; }

private:
    ZTSave() = default;

    // Made at the first part that waits for the message, so that every part hears the reply in
    // the order it was added.
    const Reply& seen() const {
        if (!seen_) seen_ = afterSuccessMessage(reply_, successText_, screen_);
        return *seen_;
    }

    // The reply's value once the success message has closed (also when `screen` has gone
    // meanwhile), or at once when `screen` was gone by the reply; the reply's error as it comes.
    static Reply afterSuccessMessage(const Reply& reply, const QString& text,
                                     const QObject* screen) {
        const platform::ReplaySubject<Value> seen;
        const auto deliver = [seen](const Value& value) {
            seen.sendNext(value);
            seen.sendCompleted();
        };
        const auto fail = [seen](const platform::Error& error) { seen.sendError(error); };
        reply.subscribe(
            screen,
            [=](const Value& value) {
                ZTHub::success(text, kMessageSeconds, [deliver, value] { deliver(value); });
            },
            fail);
        reply.afterEndOf(screen).subscribe(deliver, fail);
        return seen.signal();
    }

    static constexpr qint64 kMessageSeconds = 1;

    const QObject* screen_ = nullptr;
    QString successText_;
    Reply reply_;
    mutable std::optional<Reply> seen_;
};
