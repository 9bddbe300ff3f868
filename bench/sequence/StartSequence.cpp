// The start-up benchmark's second yardstick: the start the application must make, and nothing
// else. It links what that start needs (Qt Widgets, Qt Network, Qt Svg), shows the launcher's
// picture drawn straight from its shapes, sends "Version" and then "Init" to the service named
// in the configuration (`--config`, "[api] host"), one after the other, on one access manager,
// and then draws the screen the application would show, with the same fonts and pictures:
// - signed out (CAMPUS_REPORT_FIRST_PAINT=welcome): the welcome picture and its two titled
//   buttons;
// - signed in (=home, the session id kept in the user defaults): the Home tab (the navigation
//   title in bold, the header with its heading, the tab bar's four pictures and titles), sends
//   the Home tab's three requests at once and draws the news rows once the news list is in.
// While the replies are on their way a second thread reads the font list, as the application's
// does. It stores nothing, reads no cache and builds no screen objects. Once the frame that first
// paints that screen has ended it prints when that was and its peak memory, as the application
// and the bare window do, and leaves. What it takes over the bare window is what the start
// itself costs; what the application takes over it is the application's own.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "bench/bare/PaintedReport.h"

namespace {

void drawPicture(QPainter& p, const QString& name, const QRectF& where,
                 Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding) {
    static QHash<QString, QSvgRenderer*> parsed;
    QSvgRenderer*& svg = parsed[name];
    if (!svg) svg = new QSvgRenderer(QStringLiteral(":/images/%1.svg").arg(name), qApp);
    svg->setAspectRatioMode(mode);
    svg->render(&p, where);
}

// The application's text: its family (with the colour emoji font behind it), sizes in pixels,
// no hinting; its bold is DemiBold.
QFont systemFont(int px, bool bold = false) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
    font.setPixelSize(px);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (bold) font.setWeight(QFont::DemiBold);
    return font;
}

struct NewsRow {
    QString title, from;
};

// The whole window: the launcher, then the welcome screen or the Home tab, drawn in one widget.
class Screen : public QWidget {
public:
    enum class Showing { Launcher, Welcome, Home };
    Showing showing = Showing::Launcher;
    QList<NewsRow> news;
    bool newsIn = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        switch (showing) {
            case Showing::Launcher:
                drawPicture(p, "launch_background", rect());
                return;
            case Showing::Welcome:
                paintWelcome(p);
                break;
            case Showing::Home:
                paintHome(p);
                break;
        }
        if (!reported_ && (showing == Showing::Welcome || newsIn)) {
            reported_ = true;
            QMetaObject::invokeMethod(qApp, &zt::bench::reportPaintedAndLeave,
                                      Qt::QueuedConnection);
        }
    }

private:
    void paintWelcome(QPainter& p) {
        p.fillRect(rect(), Qt::white);
        drawPicture(p, "backImage1", rect());
        const int bw = width() - 60;
        const QRect reg(30, height() - 60 - 44, bw, 44), login(30, reg.y() - 16 - 44, bw, 44);
        drawPicture(p, "index_btn_fill", login, Qt::IgnoreAspectRatio);
        drawPicture(p, "index_btn_outline", reg, Qt::IgnoreAspectRatio);
        p.setFont(systemFont(16));
        p.setPen(QColor(3, 169, 244));
        p.drawText(login, Qt::AlignCenter, QStringLiteral("登录"));
        p.setPen(Qt::white);
        p.drawText(reg, Qt::AlignCenter, QStringLiteral("注册"));
    }

    void paintHome(QPainter& p) {
        const QColor gray(238, 238, 238), theme(3, 169, 244);
        p.fillRect(rect(), Qt::white);
        // Navigation bar with its bold title.
        p.fillRect(0, 0, width(), 64, QColor(248, 248, 248));
        p.setPen(Qt::black);
        p.setFont(systemFont(17, true));
        p.drawText(QRect(0, 20, width(), 44), Qt::AlignCenter, QStringLiteral("首页"));
        // Header: the carousel's place, the grid's place and the heading.
        int y = 64;
        p.fillRect(0, y, width(), 187, gray);
        y += 187 - 42;
        p.fillRect(0, y, width(), 42, Qt::white);
        p.setPen(theme);
        p.setFont(systemFont(16));
        p.drawText(QRect(10, y, width() - 20, 42), Qt::AlignVCenter, QStringLiteral("校园新闻"));
        y += 42;
        // News rows.
        for (const NewsRow& row : news) {
            if (y > height() - 49) break;
            p.setPen(Qt::black);
            p.setFont(systemFont(14));
            p.drawText(QRect(10, y + 13, width() - 20, 18), Qt::AlignLeft, row.title);
            p.setPen(QColor(102, 102, 102));
            p.setFont(systemFont(12));
            p.drawText(QRect(10, y + 36, width() - 20, 15), Qt::AlignLeft, row.from);
            p.fillRect(10, y + 54, width() - 20, 1, gray);
            y += 55;
        }
        // Tab bar: four pictures and their titles.
        const int top = height() - 49, w = width() / 4;
        p.fillRect(0, top, width(), 49, QColor(250, 250, 250));
        const char* icons[] = {"tab_home_pre", "tab_square", "tab_life", "tab_my"};
        const QString titles[] = {QStringLiteral("首页"), QStringLiteral("广场"),
                                  QStringLiteral("生活"), QStringLiteral("我的")};
        p.setFont(systemFont(10));
        for (int i = 0; i < 4; ++i) {
            drawPicture(p, QLatin1String(icons[i]),
                        QRectF(i * w + (w - 25) / 2.0, top + 5, 25, 25));
            p.setPen(i == 0 ? theme : QColor(146, 146, 146));
            p.drawText(QRect(i * w, top + 32, w, 14), Qt::AlignCenter, titles[i]);
        }
    }

    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("campus"));
    QApplication app(argc, argv);
    QApplication::setFont(systemFont(15));
    QString configPath;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--config") configPath = QString::fromLocal8Bit(argv[i + 1]);
    const QString host = QSettings(configPath, QSettings::IniFormat).value("api/host").toString();
    const QString defaultsPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/campus/defaults.ini");
    const QByteArray sid =
        QSettings(defaultsPath, QSettings::IniFormat).value("SESSION_ID").toString().toUtf8();
    const bool home = qEnvironmentVariable("CAMPUS_REPORT_FIRST_PAINT") == QLatin1String("home");

    Screen screen;
    screen.setFixedSize(375, 667);
    screen.show();
    QThreadPool preparing;
    preparing.setMaxThreadCount(1);
    preparing.start([] { QFontDatabase::styles(QStringLiteral("Noto Sans CJK SC")); });

    QNetworkAccessManager network;
    auto send = [&](const QString& name, const QUrlQuery& query, bool post,
                    std::function<void(const QJsonObject&)> then) {
        QUrl url(QStringLiteral("http://%1/api/%2").arg(host, name));
        url.setQuery(query);
        QNetworkRequest request(url);
        if (!sid.isEmpty()) request.setRawHeader("SID", sid);
        QNetworkReply* reply = post ? network.post(request, QByteArray()) : network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, then] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                std::fprintf(stderr, "%s\n", qPrintable(reply->errorString()));
                QCoreApplication::exit(1);
                return;
            }
            then(QJsonDocument::fromJson(reply->readAll()).object());
        });
    };
    send("Version", QUrlQuery("Version=1.0"), false, [&](const QJsonObject&) {
        send("Init", {}, true, [&](const QJsonObject&) {
            if (!home) {
                screen.showing = Screen::Showing::Welcome;
                screen.update();
                return;
            }
            screen.showing = Screen::Showing::Home;
            screen.update();
            send("Slide", QUrlQuery("Type=0"), false, [](const QJsonObject&) {});
            send("WebExtension", QUrlQuery("pageSize=10"), false, [](const QJsonObject&) {});
            send("GetNewsList", QUrlQuery("pageSize=10"), false, [&](const QJsonObject& list) {
                for (const QJsonValue& item : list.value("Items").toArray()) {
                    const QJsonObject o = item.toObject();
                    screen.news.append(
                        {o.value("Title").toString(),
                         QStringLiteral("来自 %1 %2")
                             .arg(o.value("From").toString(), o.value("Time").toString())});
                }
                screen.newsIn = true;
                screen.update();
            });
        });
    });
    return app.exec();
}
