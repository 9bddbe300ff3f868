/*
 * Helpers shared by the content tabs: they build a banner slide's picture address and view, choose
 * a slide tap's analytics event, and push an in-app web page, reporting an event when one is
 * given.
 */
#include "home/ZTContentTaps.h"

#include "core/Constant.h"
#include "home/ZTWebViewController.h"
#include "platform/services/Analytics.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/screens/NavigationController.h"

namespace ZTContentTaps {

QUrl slideImageURL(const QString& imagePath) {
    // Spaces and Chinese in a picture's name are escaped; the address's structure is kept.
    static const QByteArray kKept = QByteArrayLiteral("!#$&'()*+,-./:;=?@_~");
    // toPercentEncoding escapes as UTF-8 every byte outside the unreserved set and kKept, and
    // fromEncoded parses the result: a space becomes %20, while '/' and '?' keep their meaning.
    return QUrl::fromEncoded(QUrl::toPercentEncoding(imagePath, kKept));
}

QWidget* slideView(QWidget* reusing, const QString& imagePath) {
    // qobject_cast gives null for a null or non-ImageView view, and then a fresh aspect-fill view
    // is made; a reused view keeps the mode it already had.
    auto* view = qobject_cast<platform::ImageView*>(reusing);
    if (!view) {
        view = new platform::ImageView();
        view->setContentMode(platform::ImageView::ContentMode::AspectFill);
    }
    platform::setImageWithURL(view, slideImageURL(imagePath), Constant::loadingPlacehodlerImage());
    return view;
}

QString slideEventID(qint64 index) {
    // Index 2 gives "home_slidePicture_2"; index 7 or -1 both give "home_slidePicture_4".
    const qint64 shown = index >= 0 && index <= 3 ? index : 4;
    return QStringLiteral("home_slidePicture_%1").arg(shown);
}

void openWebPage(platform::ViewController* from, const QString& url, qint64 index,
                 const QString& pageName, const QString& eventID) {
    // The page is pushed animated, and the event is reported only after the push.
    from->push(new ZTWebViewController(url, index, pageName), true);
    if (!eventID.isEmpty()) platform::Analytics::shared().event(eventID);
}

}  // namespace ZTContentTaps
