#pragma once

#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTestSupport.h"

namespace zt::test {

// Long enough to show the presentation and the close to their end.
constexpr int kTransitionMs = 600;

// The profile of 小明 loaded, ready to open its editors.
class Editors : public MeTest {
protected:
    void SetUp() override {
        MeTest::SetUp();
        launch();
        profile = openProfile();
        ASSERT_NE(profile, nullptr);
    }
    // Taps a profile row by its title and returns the editor that comes up.
    template <typename T>
    T* openEditor(const QString& rowTitle) {
        tap(rowTitle);
        d->advance(kTransitionMs);
        EXPECT_TRUE(waitForTop(T::staticMetaObject.className()));
        return qobject_cast<T*>(d->topViewController());
    }
    QString rowText(const char* mark) const {
        auto* label =
            qobject_cast<platform::Label*>(profile->rootView()->findMenuItemRightViewByMark(mark));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString sent(const char* op, const char* field) const {
        return lastRequest(op).value("form").toObject().value(field).toString("<none>");
    }
    bool isPresented(platform::ViewController* editor) const {
        return editor == d->topViewController() && presented() == 1;
    }
    qsizetype presented() const { return d->window()->presentedViewControllers().size(); }

    ZTUserInfoController* profile = nullptr;
};

}  // namespace zt::test
