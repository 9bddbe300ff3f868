// The personal labels editor against the stand-in: the student's labels and the recommended
// ones, typing and picking with their refusals, removing, the growing area, the save with its
// wire form, and what the profile's label row does with the result.

#include <QJsonArray>
#include <algorithm>

#include "account/ZTInputTextField.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/ZTBlueButton.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTMyLabelItemCell.h"
#include "me/ZTUserInfoLabelController.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

// Opens the labels editor from the profile before each test and waits for the recommended labels,
// so every test starts from the student's two labels and ten recommendations.
class Labels : public Editors {
protected:
    void SetUp() override {
        Editors::SetUp();
        editor = openEditor<ZTUserInfoLabelController>("个性标签");
        ASSERT_NE(editor, nullptr);
        // The hot list loads separately, and settle lets the chips lay out so that tapChip can
        // find them by position.
        ASSERT_TRUE(d->waitFor([&] { return !editor->hotLabelItems().isEmpty(); }));
        d->settle();
    }
    // Reduces a model list to its names, so lists can be compared with QStringList literals.
    static QStringList names(const platform::ModelList<ZTLableItem>& items) {
        QStringList out;
        for (const auto& item : items) out << item->name;
        return out;
    }
    QStringList mine() const { return names(editor->myLabeItems()); }
    QStringList hot() const { return names(editor->hotLabelItems()); }
    // The chip in sight showing this name (the nth of that name, in reading order).
    ZTLabelItemCell* chip(platform::CollectionView* in, const QString& name, int nth = 0) {
        QList<ZTLabelItemCell*> found;
        for (auto* cell : in->findChildren<ZTLabelItemCell*>())
            if (cell->isVisible() && cell->labelNameView()->text() == name) found << cell;
        std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        return found.value(nth);
    }
    void tapChip(platform::CollectionView* in, const QString& name, int nth = 0) {
        ZTLabelItemCell* cell = chip(in, name, nth);
        ASSERT_NE(cell, nullptr) << name.toStdString();
        d->tap(cell);
        d->settle();
    }
    // Types into the input and taps the add button; the caller checks whether the label was
    // accepted or a toast appeared.
    void typeLabel(const QString& text) {
        d->type(editor->labeInputView(), text);
        d->tap(editor->addLabelButton());
        d->settle();
    }
    void expectToast(const QString& text) {
        EXPECT_TRUE(waitForHud(text)) << text.toStdString();
        // Advancing 6000 ms lets the toast close, so the next expectToast waits for a new message
        // rather than this one.
        d->advance(6000);  // the toast closes
    }

    ZTUserInfoLabelController* editor = nullptr;
};

TEST_F(Labels, TypingAddsWithinTheRulesAndTheButtonFollowsTheEdits) {
    EXPECT_EQ(mine(), QStringList({"学霸", "篮球"}));
    EXPECT_EQ(hot().size(), 10);
    EXPECT_TRUE(hot().contains("学霸")) << "the recommendations are not filtered";
    EXPECT_FALSE(editor->addLabelButton()->isEnabled());

    // Six characters is over the five-character limit.
    typeLabel("abcdef");
    expectToast("标签长度只能是1-5位");
    editor->labeInputView()->clear();
    typeLabel("学霸");
    expectToast("不能添加相同的便签");
    editor->labeInputView()->clear();
    typeLabel("a b c");  // five units, blanks counted, not trimmed
    EXPECT_EQ(mine(), QStringList({"学霸", "篮球", "a b c"}));
    EXPECT_EQ(editor->labeInputView()->text(), "");
    // The button stays enabled after a successful add until the next edit, so this tap with the
    // now-empty input is refused by the length rule.
    EXPECT_TRUE(editor->addLabelButton()->isEnabled()) << "until the person edits again";
    d->tap(editor->addLabelButton());
    expectToast("标签长度只能是1-5位");
    EXPECT_EQ(mine().size(), 3);
}

TEST_F(Labels, PickingMovesAHotLabelAndRemovingGivesServerLabelsBack) {
    // 学霸 is both one of the student's labels and a recommendation, so picking it is refused as a
    // duplicate.
    tapChip(editor->hotLabelView(), "学霸");
    expectToast("不能添加相同的便签");
    EXPECT_EQ(hot().first(), "学霸") << "the refused chip stays where it is";

    // A successful pick moves the chip: it is added to the end of the student's labels and taken
    // out of the hot list.
    tapChip(editor->hotLabelView(), "吃货");
    EXPECT_EQ(mine(), QStringList({"学霸", "篮球", "吃货"}));
    EXPECT_FALSE(hot().contains("吃货"));

    // Removing a label returns it to the recommendations only if it came from the server; a typed
    // label is dropped, and a returned one is appended even when the hot list already has that
    // name.
    typeLabel("新的");
    tapChip(editor->myLabelView(), "新的");
    EXPECT_FALSE(hot().contains("新的")) << "a typed label is dropped";
    tapChip(editor->myLabelView(), "篮球");
    EXPECT_EQ(hot().last(), "篮球");
    EXPECT_EQ(hot().count("篮球"), 2) << "a second chip of that name";
    EXPECT_EQ(mine(), QStringList({"学霸", "吃货"}));
}

// The limit is nine: seven picks on top of the two starting labels reach it, and both typing and
// picking beyond that are refused.
TEST_F(Labels, NineAtMostAndTheAreaFollowsTheChips) {
    const int grownFrom = editor->myLabelView()->height();
    EXPECT_GT(grownFrom, 0);
    for (const char* name : {"吃货", "运动达人", "摄影", "音乐", "旅行", "游戏", "读书"})
        tapChip(editor->hotLabelView(), QString::fromUtf8(name));
    ASSERT_EQ(mine().size(), 9);
    typeLabel("十个");
    expectToast("最多只能添加9个");
    tapChip(editor->hotLabelView(), "电影");
    expectToast("最多只能添加9个");
    EXPECT_EQ(mine().size(), 9);
    // The area is read after 500 ms to give it time to grow with the chips.
    d->advance(500);
    EXPECT_GT(editor->myLabelView()->height(), grownFrom);

    // mine() is evaluated once before the loop, so removing chips does not disturb the loop.
    for (const QString& name : mine()) tapChip(editor->myLabelView(), name);
    d->advance(500);
    EXPECT_EQ(editor->myLabelView()->height(), 0) << "no labels: the area is closed";
}

// The list's separator inside a name would reach the service as two labels (one more than the
// nine the editor allows): such a name is refused; a full-width comma is an ordinary character.
TEST_F(Labels, ANameHoldingTheListSeparatorIsRefusedAndTheServiceKeepsNine) {
    // Six picks give eight labels, leaving room for exactly one more.
    for (const char* name : {"吃货", "运动达人", "摄影", "音乐", "旅行", "游戏"})
        tapChip(editor->hotLabelView(), QString::fromUtf8(name));
    ASSERT_EQ(mine().size(), 8);
    typeLabel("a,b");
    expectToast("标签不能包含逗号");
    EXPECT_EQ(mine().size(), 8);
    EXPECT_EQ(editor->labeInputView()->text(), "a,b") << "kept for mending";
    editor->labeInputView()->clear();
    // A full-width comma is not the separator, so this name is accepted as the ninth label and
    // saved as one label.
    typeLabel(QStringLiteral("a，b"));
    ASSERT_EQ(mine().size(), 9);

    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    ASSERT_EQ(profile->userInfo()->lableItems->size(), 9);
    EXPECT_EQ(profile->userInfo()->lableItems->last()->name, QStringLiteral("a，b"));
}

// keep counts how many of the two starting labels remain before the save; wire is the expected
// LableNameList, with a comma before each name and an empty string for no labels.
struct SaveCase {
    const char* name;
    int keep;  // how many of 学霸, 篮球 stay
    QString wire;
};

class LabelsSave : public Labels, public ::testing::WithParamInterface<SaveCase> {};

// A save is a POST of the list followed by a GET that reads it back, which is why two Label
// requests are recorded.
TEST_P(LabelsSave, SendsTheNamesEachAfterACommaThenReadsThemBack) {
    if (GetParam().keep < 2) tapChip(editor->myLabelView(), "篮球");
    if (GetParam().keep < 1) tapChip(editor->myLabelView(), "学霸");
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    const QJsonObject post = standin->requests("Label").first().toObject();
    EXPECT_EQ(post.value("method").toString(), "POST");
    EXPECT_EQ(post.value("form").toObject().value("LableNameList").toString("<none>"),
              GetParam().wire);
    EXPECT_EQ(lastRequest("Label").value("method").toString(), "GET");
    EXPECT_EQ(standin->countOf("Label"), 2);
    // The profile has the server's list before the message, and the row follows it.
    auto* row =
        qobject_cast<ZTLabelMenuItem*>(profile->rootView()->findMenuItemByMark("LABEL_ITEM"));
    EXPECT_EQ(names(row->labelItems()), mine());
    EXPECT_EQ(profile->userInfo()->lableItems->size(), GetParam().keep);
    // After the success message and the pop transition, the editor is gone and the profile is on
    // top.
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
}

INSTANTIATE_TEST_SUITE_P(Lists, LabelsSave,
                         ::testing::Values(SaveCase{"None", 0, ""}, SaveCase{"One", 1, ",学霸"},
                                           SaveCase{"Two", 2, ",学霸,篮球"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five picks add a second line of chips, so the row grows past its one-line height of 65 and the
// next row starts right below it.
TEST_F(Labels, SavingMoreLinesGrowsTheProfileRowAndMovesTheRowsBelow) {
    for (const char* name : {"吃货", "运动达人", "摄影", "音乐", "旅行"})
        tapChip(editor->hotLabelView(), QString::fromUtf8(name));
    ZTBaseMenuItem* row = profile->rootView()->findMenuItemByMark("LABEL_ITEM");
    const QList<ZTBaseMenuItem*> rows = profile->rootView()->subMenuItem();
    ZTBaseMenuItem* below = rows.at(rows.indexOf(row) + 1);
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_GT(row->height(), 65);
    EXPECT_EQ(row->geometry().height(), int(row->height()));
    // QRect::bottom is top + height - 1, hence the + 1.
    EXPECT_EQ(below->geometry().top(), row->geometry().bottom() + 1);
}

TEST_F(Labels, AnyNonZeroStatusOfTheSaveFailsAndAReadBackWithoutItemsIsToasted) {
    // A 200 reply with Status 1 counts as a failure: with an empty Msg, the generic error text is
    // shown and no read-back follows.
    standin->script("Label", 200, R"({"Status": 1, "Msg": ""})");
    tap("提交");
    EXPECT_TRUE(d->waitFor([&] { return d->hudKind() == platform::ProgressHUD::Kind::Error; }));
    EXPECT_EQ(d->hudText(), "发生了未知错误。") << "an empty message says nothing: no empty toast";
    EXPECT_EQ(standin->countOf("Label"), 1);
    d->advance(2000);
    EXPECT_EQ(d->topViewController(), editor);

    standin->script("Label", 200, R"({"Status": 0, "Msg": ""})");
    // Now both the save and the read-back answer Status 0 with no items; the read-back reports
    // this as unreadable data and the editor stays open.
    standin->script("Label", 200, R"({"Status": 0, "Msg": ""})", 0, false, 1);
    tap("提交");
    EXPECT_TRUE(waitForHud(platform::kUnreadableDataText));
    d->advance(2000);
    EXPECT_EQ(d->topViewController(), editor);
}

// The progress closes with the save's reply; "提交" sends nothing while the list is read back,
// and a read-back that fails leaves it working again.
TEST_F(Labels, SubmitDuringTheReadBackSendsNothingUntilTheReadBackFails) {
    // The save succeeds at once while the read-back is held, so submit can be tried while the GET
    // is still out.
    standin->script("Label", 200, R"({"Status": 0, "Msg": ""})");
    standin->hold("Label", 200, R"({"Status": 0, "Msg": ""})");
    tap("提交");
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Label") == 2; }));
    d->settle();
    // The progress display has already closed with the save's reply, although the read-back is
    // still pending.
    EXPECT_FALSE(d->hudVisible());
    tap("提交");
    pause();
    EXPECT_EQ(standin->countOf("Label"), 2);

    standin->release("Label");
    // The held reply carries no items, so the read-back fails; after that, submit works again and
    // makes two more requests, four in all.
    ASSERT_TRUE(waitForHud(platform::kUnreadableDataText));
    d->advance(2000);
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(standin->countOf("Label"), 4);
}

TEST_F(Labels, BackDiscardsEverything) {
    tapChip(editor->hotLabelView(), "吃货");
    // Leaving with 返回 sends nothing, and the profile keeps its two labels.
    tap("返回");
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    pause();
    EXPECT_EQ(standin->countOf("Label"), 0);
    EXPECT_EQ(profile->userInfo()->lableItems->size(), 2);
}

}  // namespace
