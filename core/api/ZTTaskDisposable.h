#pragma once

#include <memory>

#include "platform/net/DataTask.h"
#include "platform/reactive/Disposable.h"

// The disposable of a cancellable request: it cancels the task unless the task has completed.
struct ZTTaskDisposable {
    static platform::Disposable disposableWithSessionTask(
        const std::shared_ptr<platform::DataTask>& task) {
        std::weak_ptr<platform::DataTask> weak = task;
        return platform::Disposable::action([weak]() {
            auto t = weak.lock();
            if (t && t->state() != platform::DataTask::State::Completed) t->cancel();
        });
    }
};
