#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <string>

#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/pickers/ImageCropController.h"
#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Window.h"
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

    // The halves of the photo putPhoto leaves in the Pictures folder.
    static QColor photoLeft() { return QColor(30, 160, 60); }
    static QColor photoRight() { return QColor(200, 40, 40); }
    // Adds a photo of this size to the Pictures folder, its left half green, its right half red.
    void putPhoto(QSize size) {
        const QString dir = platform::paths::picturesDir();
        QDir().mkpath(dir);
        QImage photo(size, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(0, 0, size.width() / 2, size.height(), photoLeft());
        p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                   photoRight());
        p.end();
        ASSERT_TRUE(photo.save(dir + "/photo.png"));
    }
    // The avatar row's sheet.
    platform::AlertController* openAvatarSheet() {
        tap("头像");
        d->advance(kTransitionMs);
        return d->alert();
    }
    // From the sheet: the library's grid in sight.
    platform::ImagePickerController* openLibrary() {
        platform::AlertController* sheet = openAvatarSheet();
        EXPECT_NE(sheet, nullptr);
        if (!sheet) return nullptr;
        EXPECT_TRUE(d->tapAlertAction("从手机相册选择"));
        d->advance(kTransitionMs);
        auto* picker = qobject_cast<platform::ImagePickerController*>(d->topViewController());
        EXPECT_NE(picker, nullptr);
        return picker;
    }
    // The one photo ticked in the library; "完成(1)" is left to the test.
    void tickPhoto(platform::ImagePickerController* picker) {
        platform::AssetPickerController* library = picker->library();
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(d->waitFor([library] { return library->isListed(); }));
        ASSERT_EQ(library->assets().size(), 1);
        const QPointF at = library->gridView()->frameForItem({0, 0}).center();
        d->tapAt(library->gridView()->mapTo(d->window(), at.toPoint()));
        ASSERT_TRUE(d->waitFor([library] { return !library->isReading(0); }));
    }
    // Sheet, library, photo, "完成": the crop screen in sight.
    platform::ImageCropController* openCrop() {
        platform::ImagePickerController* picker = openLibrary();
        if (!picker) return nullptr;
        tickPhoto(picker);
        EXPECT_TRUE(d->tap("完成(1)"));
        d->advance(kTransitionMs);
        EXPECT_TRUE(waitForTop("platform::ImageCropController"));
        return qobject_cast<platform::ImageCropController*>(d->topViewController());
    }

    ZTUserInfoController* profile = nullptr;
};

// How the student left the profile while one of its own saves (gender, avatar) was on its way:
// before the reply or while its message showed; or before the reply, and another student signed in
// before it came (whose account it must leave alone).
enum class Left { BeforeTheReply, DuringTheMessage, ThenAnotherStudentSignedIn };

inline std::string leftCaseName(const ::testing::TestParamInfo<Left>& info) {
    switch (info.param) {
        case Left::BeforeTheReply:
            return "BeforeTheReply";
        case Left::DuringTheMessage:
            return "DuringTheMessage";
        case Left::ThenAnotherStudentSignedIn:
            break;
    }
    return "ThenAnotherStudentSignedIn";
}

}  // namespace zt::test
