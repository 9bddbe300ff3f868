#pragma once

#include <QString>
#include <QUrl>

class QWidget;
namespace platform {
class ViewController;
}

// What the Home and Life tabs share about their content: the banner slide pictures and where a
// tap on a slide, a news row or a link leads.
namespace ZTContentTaps {

// The picture address of a slide: its text percent-escaped as UTF-8 (the URL's own delimiters
// stay as they are).
QUrl slideImageURL(const QString& imagePath);
// The view of one banner slide: its picture through the image cache, "loading" until it arrives.
// `reusing` is a slide view the carousel gave back, or null.
QWidget* slideView(QWidget* reusing, const QString& imagePath);
// The analytics event of a tap on the slide at `index`: "home_slidePicture_0" to "_3", then
// "home_slidePicture_4" for every later one.
QString slideEventID(qint64 index);

// Pushes the in-app web page of `url` onto the stack of `from` (index and page name as the web
// page takes them), then reports `eventID` unless it is empty.
void openWebPage(platform::ViewController* from, const QString& url, qint64 index,
                 const QString& pageName, const QString& eventID);

}  // namespace ZTContentTaps
