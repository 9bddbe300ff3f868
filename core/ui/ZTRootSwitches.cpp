/*
 * Keeps one process-wide installation of root switches together with a guarded pointer to its
 * owner. Each public call runs its matching switch only while that owner is alive. A later install
 * replaces the earlier one whole.
 */
#include "core/ui/ZTRootSwitches.h"

#include <QPointer>

namespace ZTRootSwitches {
namespace {

struct Installed {
    QPointer<const QObject> owner;
    Switches switches;
};

Installed& installed() {
    static Installed current;
    return current;
}

void run(std::function<void()> Switches::*which) {
    const Installed& current = installed();
    // The QPointer turns null once the owner is destroyed, so the switches of a gone owner are
    // skipped.
    if (!current.owner) return;
    // A copy: the switch may replace the installation (a new application delegate).
    const std::function<void()> fn = current.switches.*which;
    if (fn) fn();
}

}  // namespace

void install(const QObject* owner, Switches switches) {
    installed() = Installed{owner, std::move(switches)};
}

const QObject* owner() {
    return installed().owner.data();
}

void setupRootController() {
    run(&Switches::setupRootController);
}

void setRootController() {
    run(&Switches::setRootController);
}

void setupIndexController() {
    run(&Switches::setupIndexController);
}

}  // namespace ZTRootSwitches
