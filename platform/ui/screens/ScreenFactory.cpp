/*
 * Keeps two name-to-maker tables: scenes keyed by storyboard and identifier joined with a newline,
 * and screens keyed by class name. Registering a key again replaces the earlier maker. An unknown
 * name makes null, and only a missing scene is logged. scenes() splits each sorted key back at its
 * first newline.
 */
#include "platform/ui/screens/ScreenFactory.h"

#include <QHash>

#include "platform/foundation/Log.h"

namespace platform {
namespace {
// A function-local static is built on first use, so makers can be registered from other files'
// static initialisers without depending on initialisation order.
QHash<QString, ScreenFactory::Maker>& sceneMakers() {
    static QHash<QString, ScreenFactory::Maker> m;
    return m;
}
QHash<QString, ScreenFactory::Maker>& classes() {
    static QHash<QString, ScreenFactory::Maker> m;
    return m;
}
const QChar kSceneSeparator = QLatin1Char('\n');
// For example, "Main" and "Login" give "Main\nLogin", and an empty identifier gives "Main\n", the
// key instantiateInitial looks up.
QString sceneKey(const QString& storyboard, const QString& id) {
    return storyboard + kSceneSeparator + id;
}
}  // namespace

void ScreenFactory::registerScene(const QString& storyboard, const QString& identifier,
                                  Maker maker) {
    sceneMakers().insert(sceneKey(storyboard, identifier), std::move(maker));
}

ViewController* ScreenFactory::instantiateScene(const QString& storyboard,
                                                const QString& identifier) {
    auto it = sceneMakers().constFind(sceneKey(storyboard, identifier));
    if (it == sceneMakers().constEnd()) {
        log(QStringLiteral("Storyboard (%1) doesn't contain a view controller with identifier '%2'")
                .arg(storyboard, identifier));
        return nullptr;
    }
    // Each call runs the maker again and returns whatever it makes.
    return (*it)();
}

ViewController* ScreenFactory::instantiateInitial(const QString& storyboard) {
    return instantiateScene(storyboard, QString());
}

void ScreenFactory::registerClass(const QString& className, Maker maker) {
    classes().insert(className, std::move(maker));
}

ViewController* ScreenFactory::create(const QString& className) {
    auto it = classes().constFind(className);
    return it == classes().constEnd() ? nullptr : (*it)();
}

bool ScreenFactory::hasClass(const QString& className) {
    return classes().contains(className);
}

QList<QPair<QString, QString>> ScreenFactory::scenes() {
    QStringList keys = sceneMakers().keys();
    keys.sort();
    QList<QPair<QString, QString>> out;
    for (const QString& key : std::as_const(keys)) {
        // The part before the first newline is the storyboard and the rest is the identifier,
        // which is empty for an initial scene.
        const qsizetype at = key.indexOf(kSceneSeparator);
        out.append({key.left(at), key.mid(at + 1)});
    }
    return out;
}

QStringList ScreenFactory::classNames() {
    QStringList names = classes().keys();
    names.sort();
    return names;
}

}  // namespace platform
