// A feed page as the service writes it, for the benchmarks that map, store or show one: `topics`
// topics with their author and 0 to 9 photos each (topic i has i % 10), photo and avatar
// addresses under `imageBase` (photos cycle through `pictures` distinct addresses).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zt::bench {

inline QByteArray feedPage(int topics,
                           const QString& imageBase = QStringLiteral("http://127.0.0.1:8000"),
                           int pictures = 1000) {
    const auto image = [&](int id) {
        return QStringLiteral("%1/files/image?id=%2").arg(imageBase).arg(id);
    };
    QJsonArray items;
    for (int i = 0; i < topics; ++i) {
        QJsonArray photos;
        for (int p = 0; p < i % 10; ++p) photos.append(image((i * 10 + p) % pictures + 2));
        items.append(QJsonObject{
            {"ID", QString::number(1000 + i)},
            {"Content",
             QStringLiteral("图书馆四楼的窗边是最好的自习位置，第%1条话题。%2")
                 .arg(i)
                 .arg(i % 3
                          ? QString()
                          : QStringLiteral("有没有同学知道哪里还有空位？周末开放到晚上十点吗？"))},
            {"Time", "2015-10-01 12:00"},
            {"LikeNumber", i % 17},
            {"CommentNumber", i % 5},
            {"IsLike", i % 2 == 0},
            {"IsComment", i % 3 == 0},
            {"ImagePath", photos},
            {"TopicAccountItem", QJsonObject{{"ID", QString::number(10000 + i % 7)},
                                             {"AvatarUrl", image(1)},
                                             {"Nickname", QStringLiteral("同学%1").arg(i % 7)},
                                             {"Gender", 1 + i % 2},
                                             {"SchoolName", "示例大学"},
                                             {"DepartmentName", "计算机学院"},
                                             {"ProfessionName", "软件工程"},
                                             {"Grade", "2015"}}},
        });
    }
    return QJsonDocument(QJsonObject{{"Status", 0},
                                     {"Msg", ""},
                                     {"PageIndex", 1},
                                     {"NewInfoNumber", 3},
                                     {"TopicItems", items}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace zt::bench
