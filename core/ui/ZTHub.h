#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The application's heads-up display: every screen shows its short messages, its busy state
// during a request and its success messages here; the busy state belongs to its screen. It keeps no
// state of its own; each operation sets some look settings of the one shared display, and those
// stay in force for the next message (so a success after a toast stands low on grey, after a
// progress centred on light grey). Main thread only.
class ZTHub {
public:
    ZTHub() = delete;

    // A text-only message low on the screen that closes by itself; touches pass through.
    // A null text shows as "".
    static void toast(const QString& text);
    // The spinner with a status text, centred, over a black mask that takes every touch, until
    // dismissed or replaced. It belongs to `owner`, the screen that waits (or an object or widget
    // of it): it closes when the owner is gone or its screen leaves the sight, and an owner whose
    // screen has already left shows nothing.
    static void progress(const QObject* owner, const QString& status);
    // Closes `owner`'s progress; a message shown since by someone else keeps its reading time.
    static void dismiss(const QObject* owner);
    // The success message; after `delayClose` seconds it is hidden, unless another message has
    // taken its place by then. It may close earlier by itself after its reading time.
    static void success(const QString& text, qint64 delayClose);
    // As above; after hiding, in the same step, runs the completion. With a context, the
    // completion is dropped when the context is gone by then (the hiding still happens).
    static void success(const QString& text, qint64 delayClose, std::function<void()> completion,
                        const QObject* context = nullptr);
};
