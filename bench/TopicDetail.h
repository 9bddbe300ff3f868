// A topic's detail as the service writes it, for the benchmarks that read one: a topic of 小红's
// liked by 阿杰, with `comments` comments of 50 characters, every third 小明's reply to 阿杰 and
// the others plain comments (what the growth benchmark stores in the stand-in).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zt::bench {

// Builds the whole reply in memory on each call; when comments is 0 or less the loop does not run
// and CommentAccountItems is an empty array, with the rest of the reply unchanged.
inline QByteArray topicDetail(int comments) {
    const QString avatar = QStringLiteral("http://127.0.0.1:8000/files/image?id=1");
    // Every comment carries this same text and avatar, so the comments differ only in time and
    // accounts, and the reply grows by about the same bytes per comment.
    const QString text = QStringLiteral(
        "今天的讲座太精彩了，老师讲到的例子我都记下来了，下次还想再去听一次，有没有同学一起");
    const struct {
        const char* id;
        QString name;
    } students[] = {{"10001", QStringLiteral("小明")},
                    {"10003", QStringLiteral("阿杰")},
                    {"10004", QStringLiteral("小雨")}};
    QJsonArray items;
    for (int i = 0; i < comments; ++i) {
        // Accounts follow i % 3: 0 gives 10001 answering 10003; 1 gives 10003 and 2 gives 10004,
        // each with itself as target. So i = 4 has 10003 on both sides.
        const auto& source = students[i % 3];
        const auto& target = students[i % 3 == 2 ? 2 : 1];
        // The day cycles through 1 to 28 and the minute is i % 60 without padding, so i = 30 gives
        // day 3, minute 30, and i = 5 gives "3:5".
        items.append(QJsonObject{
            {"AvatarUrl", avatar},
            {"CommentTime", QStringLiteral("10月%1日 下午3:%2").arg(1 + i % 28).arg(i % 60)},
            {"Content", text},
            {"SourceAccountID", source.id},
            {"SourceAccountName", source.name},
            {"TargetAccountID", target.id},
            {"TargetAccountName", target.name}});
    }
    const QJsonObject topic{{"TopicID", "1"},
                            {"Time", "10月1日 下午3:00"},
                            {"IsLike", false},
                            {"IsComment", true},
                            {"ImagePath", QJsonArray()},
                            {"Content", QStringLiteral("周末的讲座大家觉得怎么样？")}};
    const QJsonObject author{{"AccountID", "10002"},
                             {"AvatarUrl", avatar},
                             {"Nickname", QStringLiteral("小红")},
                             {"Gender", 2},
                             {"SchoolName", QStringLiteral("示例大学")},
                             {"DepartmentName", QStringLiteral("外国语学院")},
                             {"ProfessionName", QStringLiteral("英语")},
                             {"Grade", "2014"}};
    // Written compact, with Status 0 and one like entry naming 10003.
    return QJsonDocument(
               QJsonObject{{"Status", 0},
                           {"Msg", ""},
                           {"Topic", topic},
                           {"TopicAccount", author},
                           {"LikeAccountItems",
                            QJsonArray{QJsonObject{{"ID", "10003"}, {"AvatarUrl", avatar}}}},
                           {"CommentAccountItems", items}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace zt::bench
