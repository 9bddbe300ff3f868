// The region picker over the profile against the stand-in: the tree from the region file or from
// "Regions", the cascade of the three columns, what confirm hands back, and the hometown and
// location saves (also with a city without areas, a one-province tree and no network).

#include <QFile>
#include <QPointer>

#include "core/api/ZTApiUserInfoService.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTRegionsPicker.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

// Each test starts with no region file, so the first picker opening has to fetch "Regions" from
// the service.
class Regions : public Editors {
protected:
    // The file is removed before the base set-up runs, so no file left by an earlier test can
    // serve this one.
    void SetUp() override {
        QFile::remove(ZTApiUserInfoService::getRegionsTempPath());
        Editors::SetUp();
    }
    ZTRegionsPicker* openPicker(const char* rowTitle) {
        tap(QString::fromUtf8(rowTitle));
        return waitForPicker();
    }
    // The picker once it is up.
    ZTRegionsPicker* waitForPicker() {
        EXPECT_TRUE(d->waitFor([&] { return d->find<ZTRegionsPicker>() != nullptr; }));
        d->advance(platform::Overlay::kDurationMs);
        return d->find<ZTRegionsPicker>();
    }
    // The names in sight in the middle band: "province/city/area".
    static QString chosen(ZTRegionsPicker* picker) {
        QStringList names;
        for (int c = 0; c < 3; ++c) {
            const int row = picker->wheel()->selectedRow(c);
            auto* label = qobject_cast<platform::Label*>(picker->wheel()->viewForRow(row, c));
            names << (label ? label->text() : QString());
        }
        return names.join('/');
    }
    void turn(ZTRegionsPicker* picker, int component, int row) {
        d->turnWheel(picker->wheel(), component, row);
    }
    void confirm(ZTRegionsPicker* picker) {
        d->tap(picker->confirmButton());
        d->settle();
    }
    // Wraps comma-joined province objects in a successful reply under "Items". Each province nests
    // its cities, and each city nests its areas, each level under "Items".
    static QString tree(const QString& provinces) {
        return QStringLiteral(R"({"Status": 0, "Msg": "", "Items": [%1]})").arg(provinces);
    }
};

TEST_F(Regions, TheFirstTapFetchesTheTreeWritesTheFileAndTheNextReadsIt) {
    ZTRegionsPicker* picker = openPicker("故乡");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(standin->countOf("Regions"), 1);
    EXPECT_EQ(chosen(picker), "北京市/北京市/东城区");
    EXPECT_EQ(picker->wheel()->numberOfRows(0), 34) << "every province is offered";
    // The file may be written after the picker is already up, so its existence is polled.
    EXPECT_TRUE(
        d->waitFor([] { return QFile::exists(ZTApiUserInfoService::getRegionsTempPath()); }));

    // A tap outside saves nothing.
    QPointer<ZTRegionsPicker> gone = picker;
    // (20, 100) lies outside the picker. QPointer becomes null only when the picker object is
    // destroyed, so this shows the tap removed the picker rather than hiding it.
    d->tapAt(QPoint(20, 100));
    d->advance(platform::Overlay::kDurationMs);
    EXPECT_TRUE(gone.isNull());

    ASSERT_NE(openPicker("所在地"), nullptr);
    EXPECT_EQ(standin->countOf("Regions"), 1) << "the file serves the next tap";
    d->tapAt(QPoint(20, 100));
    d->advance(platform::Overlay::kDurationMs);

    // A file that cannot be read counts as missing.
    QFile file(ZTApiUserInfoService::getRegionsTempPath());
    // Non-JSON content in the file makes the next opening fetch again, which raises the count from
    // 1 to 2.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a tree");
    file.close();
    ASSERT_NE(openPicker("故乡"), nullptr);
    EXPECT_EQ(standin->countOf("Regions"), 2);
    // The pause gives any stray save time to reach the service before the zero count is checked.
    pause();
    EXPECT_EQ(standin->countOf("UpdateHometown") + standin->countOf("UpdateLocation"), 0);
}

TEST_F(Regions, TheColumnsCascadeAndTheHometownSavesTheChosenArea) {
    // Both replies are held. This keeps "加载中...." on screen while the second tap is made, and
    // keeps "保存中..." on screen until the save is released.
    standin->hold("Regions", 200, tree(R"({"ID": "1", "Name": "甲省", "ParentID": "0", "Items": [
                              {"ID": "11", "Name": "甲一市", "ParentID": "1", "Items": [
                                {"ID": "111", "Name": "甲一区", "ParentID": "11"},
                                {"ID": "112", "Name": "甲二区", "ParentID": "11"}]},
                              {"ID": "12", "Name": "甲二市", "ParentID": "1", "Items": [
                                {"ID": "121", "Name": "乙区", "ParentID": "12"}]}]},
                            {"ID": "2", "Name": "乙省", "ParentID": "0", "Items": [
                              {"ID": "21", "Name": "乙一市", "ParentID": "2", "Items": [
                                {"ID": "211", "Name": "丙区", "ParentID": "21"},
                                {"ID": "212", "Name": "丁区", "ParentID": "21"},
                                {"ID": "213", "Name": "戊区", "ParentID": "21"}]}]})"));
    standin->hold("UpdateHometown", 200, R"({"Status": 0, "Msg": ""})");
    tap("故乡");
    EXPECT_TRUE(waitForHud("加载中...."));
    tap("故乡");  // the display takes a second tap
    standin->release("Regions");
    ZTRegionsPicker* picker = waitForPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(chosen(picker), "甲省/甲一市/甲一区");
    // Turning the city column to row 1 refills the area column with 甲二市's single area and selects
    // its first row, 乙区.
    turn(picker, 1, 1);
    EXPECT_EQ(chosen(picker), "甲省/甲二市/乙区") << "another city: the areas from the first";
    turn(picker, 1, 0);
    turn(picker, 2, 1);
    EXPECT_EQ(chosen(picker), "甲省/甲一市/甲二区");
    // Changing the province resets city and area to row 0. 乙省 has one city, 乙一市, with three areas,
    // which the next two checks count.
    turn(picker, 0, 1);
    EXPECT_EQ(chosen(picker), "乙省/乙一市/丙区") << "another province: city and area from row 0";
    EXPECT_EQ(picker->wheel()->numberOfRows(1), 1);
    EXPECT_EQ(picker->wheel()->numberOfRows(2), 3);
    // Area row 2 of 乙一市 is 戊区, whose ID 213 is what the save sends as AreaID.
    turn(picker, 2, 2);

    confirm(picker);
    EXPECT_TRUE(waitForHud("保存中..."));
    standin->release("UpdateHometown");
    ASSERT_TRUE(waitForHud("保存成功"));
    EXPECT_EQ(sent("UpdateHometown", "AreaID"), "213");
    // The row shows the three names joined with commas as soon as the success message appears.
    EXPECT_EQ(rowText("HOMETOWN_ITEM"), "乙省,乙一市,戊区") << "already while the message shows";
}

// Confirmed while a wheel still turns: the turn ends there and what it shows is saved.
TEST_F(Regions, AConfirmDuringATurnSavesWhatTheWheelComesToShow) {
    standin->script("Regions", 200, tree(R"({"ID": "1", "Name": "甲省", "ParentID": "0", "Items": [
                              {"ID": "11", "Name": "甲一市", "ParentID": "1", "Items": [
                                {"ID": "111", "Name": "甲一区", "ParentID": "11"},
                                {"ID": "112", "Name": "甲二区", "ParentID": "11"}]}]},
                            {"ID": "2", "Name": "乙省", "ParentID": "0", "Items": [
                              {"ID": "21", "Name": "乙一市", "ParentID": "2", "Items": [
                                {"ID": "211", "Name": "丙区", "ParentID": "21"},
                                {"ID": "212", "Name": "丁区", "ParentID": "21"}]}]})"));
    standin->script("UpdateHometown", 200, R"({"Status": 0, "Msg": ""})");
    ZTRegionsPicker* picker = openPicker("故乡");
    ASSERT_NE(picker, nullptr);
    // Area row 1 (甲二区, ID 112) is selected first. A swipe of one row height on the province column
    // then moves it to 乙省, and confirm is tapped before the swipe settles. The ID sent is 211, not
    // 112, so the finished province change reset the area to row 0.
    turn(picker, 2, 1);
    QWidget* column = picker->wheel()->componentView(0);
    const QPoint from = column->mapTo(d->window(), column->rect().center());
    d->swipe(from, from - QPoint(0, platform::PickerView::kRowHeight), 6);
    confirm(picker);
    ASSERT_TRUE(waitForHud("保存成功"));
    EXPECT_EQ(sent("UpdateHometown", "AreaID"), "211");
    EXPECT_EQ(rowText("HOMETOWN_ITEM"), "乙省,乙一市,丙区");
}

// A save on its way, or taken while its message shows, keeps a second one back (SaveOnce); a
// failure, or the end of the message, lets the row save again.
TEST_F(Regions, AfterAFailureOrTheSuccessMessageTheRowSavesAgain) {
    // The first save meets this failure reply, and the later saves succeed, as their messages
    // show.
    standin->script("UpdateHometown", 500, R"({"Status": 9, "Msg": "服务器维护中"})");
    confirm(openPicker("故乡"));
    ASSERT_TRUE(waitForHud("服务器维护中"));
    // Waiting out the failure message's overlay is enough for the row to take another save.
    d->advance(platform::Overlay::kDurationMs);
    confirm(openPicker("故乡"));
    ASSERT_TRUE(waitForHud("保存成功"));
    // This waits past the success message plus its overlay time; without the wait, the third
    // confirm would be held back. A count of three shows that all three saves reached the service.
    d->advance(1000 + platform::Overlay::kDurationMs);
    confirm(openPicker("故乡"));
    ASSERT_TRUE(waitForHud("保存成功"));
    EXPECT_EQ(standin->countOf("UpdateHometown"), 3);
}

TEST_F(Regions, TheLastProvinceCanBeChosenAndACityWithoutAreasSendsNothing) {
    ZTRegionsPicker* picker = openPicker("故乡");
    ASSERT_NE(picker, nullptr);
    // Row 33 is the last of the 34 provinces counted in the first test.
    turn(picker, 0, 33);
    EXPECT_EQ(chosen(picker).section('/', 0, 0), "澳门特别行政区");
    turn(picker, 0, 18);
    turn(picker, 1, 4);
    EXPECT_EQ(chosen(picker), "广东省/东莞市/");
    // The chosen city has no areas, so the area column is empty. Confirm then has no AreaID to
    // send, and the row keeps its old value.
    EXPECT_EQ(picker->wheel()->numberOfRows(2), 0);
    confirm(picker);
    d->advance(platform::Overlay::kDurationMs);
    // The pause gives any request time to arrive before the zero count is asserted.
    pause();
    EXPECT_EQ(standin->countOf("UpdateHometown"), 0);
    EXPECT_EQ(rowText("HOMETOWN_ITEM"), "北京市,北京市,海淀区");
}

// With a single province, city and area, confirming without turning any wheel sends the only area,
// 911.
TEST_F(Regions, AOneProvinceTreeConfirms) {
    standin->script("Regions", 200, tree(R"({"ID": "9", "Name": "独省", "ParentID": "0", "Items": [
                              {"ID": "91", "Name": "独市", "ParentID": "9", "Items": [
                                {"ID": "911", "Name": "独区", "ParentID": "91"}]}]})"));
    standin->script("UpdateLocation", 200, R"({"Status": 0, "Msg": ""})");
    ZTRegionsPicker* picker = openPicker("所在地");
    ASSERT_NE(picker, nullptr);
    confirm(picker);
    ASSERT_TRUE(waitForHud("保存成功"));
    EXPECT_EQ(sent("UpdateLocation", "AreaID"), "911");
    EXPECT_EQ(rowText("ADDRESS_ITEM"), "独省,独市,独区");
}

// A saved value takes the row's free width, as on the first layout: one that fits there shows on
// one line (not wrapped at the old value's width), and a longer one stays inside its row.
TEST_F(Regions, ASavedValueTakesTheFreeWidthAndStaysInsideItsRow) {
    // This name is fifteen characters, so with 省, 市, 区 and two commas the value is too long to fit
    // on one line in the row.
    const QString longName = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    const struct {
        const char* row;
        const char* mark;
        QString tree;  // none: the sample's
        int province, area;
        QString shown;
        bool oneLine;
    } cases[] = {
        {"故乡", "HOMETOWN_ITEM", QString(), 30, 1, "新疆维吾尔自治区,乌鲁木齐市,沙依巴克区", true},
        {"所在地", "ADDRESS_ITEM", QString(), 30, 1, "新疆维吾尔自治区,乌鲁木齐市,沙依巴克区",
         true},
        {"所在地", "ADDRESS_ITEM",
         tree(QStringLiteral(R"({"ID": "1", "Name": "%1省", "ParentID": "0", "Items": [
                {"ID": "11", "Name": "%1市", "ParentID": "1", "Items": [
                  {"ID": "111", "Name": "%1区", "ParentID": "11"}]}]})")
                  .arg(longName)),
         0, 0, QStringLiteral("%1省,%1市,%1区").arg(longName), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // A case with its own tree removes the file so that the picker fetches the scripted tree.
        // The location save is scripted to succeed for that case as well.
        if (!c.tree.isNull()) {
            QFile::remove(ZTApiUserInfoService::getRegionsTempPath());
            standin->script("Regions", 200, c.tree);
            standin->script("UpdateLocation", 200, R"({"Status": 0, "Msg": ""})");
        }
        ZTRegionsPicker* picker = openPicker(c.row);
        ASSERT_NE(picker, nullptr);
        turn(picker, 0, c.province);
        turn(picker, 2, c.area);
        confirm(picker);
        ASSERT_TRUE(waitForHud("保存成功"));
        // Layout is measured only after the success message is gone, so the label's frame is the
        // one laid out after the save.
        d->advance(1000 + platform::Overlay::kDurationMs);
        ASSERT_EQ(rowText(c.mark), c.shown);

        auto* row = qobject_cast<ZTMenuItemView*>(profile->rootView()->findMenuItemByMark(c.mark));
        ASSERT_NE(row, nullptr);
        auto* label = qobject_cast<platform::Label*>(row->rightView());
        const QRect at = label->geometry();
        EXPECT_TRUE(row->rect().contains(at)) << "the value leaves its row";
        EXPECT_GT(at.left(), row->titleView()->geometry().right()) << "over the title";
        // right() + 1 is the label's exclusive right edge, which must sit 30 points inside the
        // row's width.
        EXPECT_EQ(at.right() + 1, row->width() - 30);
        // Only values known to fit are held to one line: a label whose height equals its sizeHint
        // height has not wrapped.
        if (c.oneLine)
            EXPECT_EQ(at.height(), label->sizeHint().height()) << "a value that fits: one line";
    }
}

// The network is forced off only after the location picker is open, so the picker itself loaded
// normally. The location confirm must then send nothing, show no message and push no error page.
TEST_F(Regions, WithTheNetworkGoneALocationConfirmDoesNothingAndAHometownOneFails) {
    ZTRegionsPicker* location = openPicker("所在地");
    ASSERT_NE(location, nullptr);
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    d->settle();
    confirm(location);
    d->advance(platform::Overlay::kDurationMs);
    pause();
    EXPECT_EQ(standin->countOf("UpdateLocation"), 0);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(d->topViewController(), profile) << "no error page either";

    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    d->settle();
    ZTRegionsPicker* hometown = openPicker("故乡");
    ASSERT_NE(hometown, nullptr);
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    // Unlike the location save, the hometown save is still requested. It fails, and the
    // not-connected error's localized text is shown while the row keeps its old value.
    standin->script("UpdateHometown", 0, QString(), 0, true);
    d->settle();
    confirm(hometown);
    // The save is asked for; the dropped connection's text is toasted.
    EXPECT_TRUE(d->waitFor([&] { return d->hudKind() == platform::ProgressHUD::Kind::Error; }));
    EXPECT_EQ(d->hudText(),
              platform::Error(platform::kURLErrorDomain, platform::URLError::NotConnectedToInternet)
                  .localizedDescription());
    EXPECT_EQ(rowText("HOMETOWN_ITEM"), "北京市,北京市,海淀区");
}

}  // namespace
