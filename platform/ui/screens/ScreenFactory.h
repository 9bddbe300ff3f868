#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class ViewController;

// Makes screens by name: the scenes of a storyboard by their identifier, and screens by their
// class name (entries that name the screen they open). The application registers its makers
// at start-up; an unknown name makes nothing.
class ScreenFactory {
public:
    using Maker = std::function<ViewController*()>;

    static void registerScene(const QString& storyboard, const QString& identifier, Maker maker);
    static ViewController* instantiateScene(const QString& storyboard, const QString& identifier);
    // The storyboard's first screen: the scene registered with an empty identifier.
    static ViewController* instantiateInitial(const QString& storyboard);

    static void registerClass(const QString& className, Maker maker);
    static ViewController* create(const QString& className);
    static bool hasClass(const QString& className);

    // What is registered: the storyboards' scenes as {storyboard, identifier} pairs, and the
    // class names, sorted (a tool that walks every screen starts from here).
    static QList<QPair<QString, QString>> scenes();
    static QStringList classNames();
};

}  // namespace platform
