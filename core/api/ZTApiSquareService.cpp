/*
 * Wraps the Square feed's requests in the shared operation, each with its own terms: a paged topic
 * list that falls back to the stored pages when netFlag() is off, a topic post whose photos are
 * gathered on the main thread, JPEG-encoded in the background and sent as multipart files,
 * comments, new-info checks and topic details parsed off the main thread. Likes return no signal:
 * they are handed to the session's ZTLikeLine with sendLike as the sender, and sendLike reports
 * only whether the server took the like. Text arguments are checked for null first and fail with
 * missingArgumentError before anything is sent.
 */
#include "core/api/ZTApiSquareService.h"

#include <QImage>
#include <optional>

#include "core/ZTLikeLine.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "platform/image/Image.h"

using platform::Error;
using platform::Subscriber;

ZTApiSquareService::Reply<ZTTopicList> ZTApiSquareService::apifetchTopicListSignal(
    quint64 pageIndex) {
    using Ptr = std::shared_ptr<ZTTopicList>;
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QStringLiteral("GetTopicList");
    // pageIndex is both the request's page and, offline, the row read from the topic-list table,
    // so page 3 online and offline mean the same page.
    request.parameters = {{QStringLiteral("PageIndex"), pageIndex}};
    Hooks<ZTTopicList> hooks;
    hooks.onBody = [pageIndex](const QByteArray&, const Ptr&, const Subscriber<Ptr>&) {
        platform::log(QStringLiteral("pageIndex==%1").arg(pageIndex));
        return true;
    };
    hooks.onFailure = [pageIndex](const Error&, const Subscriber<Ptr>& sub) {
        // With netFlag() set the failure takes the operation's usual path.
        if (ZTSQLiteTool::shareTool().netFlag()) return true;  // wrapped by the operation
        // Offline: the last pages the feed stored stand in for the server's.
        const QString table = ZTSQLitManager::kTopicListTable;
        // The read result is sent even when nothing is stored for this page, then completion;
        // returning false keeps the operation from sending the failure as well.
        sub.sendNext(ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<ZTTopicList>(
            table, pageIndex, ZTSQLitManager::jsonColumnOf(table)));
        sub.sendCompleted();
        return false;
    };
    // Cancellable, with failures wrapped; other terms keep their defaults.
    return operation<ZTTopicList>(
        request, {.cancellable = true, .failures = ZTOperationTerms::Failures::Wrapped}, hooks);
}

ZTApiSquareService::Reply<ZTBaseResponseModel> ZTApiSquareService::apiPostTopicSignalWithContent(
    const QString& content, const QList<ZTFetchImage>& photos) {
    using Ptr = std::shared_ptr<ZTBaseResponseModel>;
    // The full pictures are taken where the photos live (the main thread: they may be pixmaps);
    // the costly JPEG encoding runs on the background scheduler, the request goes out from the
    // main thread.
    auto pictures = platform::Signal<QList<QImage>>::create([photos](auto sub) {
        QList<QImage> images;
        images.reserve(photos.size());
        for (const ZTFetchImage& photo : photos) {
            // images is captured by reference and sent right after the loop, so only the pictures
            // the handler delivers during this call are posted.
            photo.sourceImageWithHandler(
                [&images](const platform::Image& image) { images.append(image.toImage()); });
        }
        sub.sendNext(images);
        sub.sendCompleted();
        // Nothing to cancel: all the work is done before the signal is returned.
        return platform::Disposable();
    });
    // A null content becomes an empty text so that the Content field is always sent.
    const QString text = content.isNull() ? QStringLiteral("") : content;
    // Photos are read on the main thread, encoded on the background scheduler, and the request is
    // built and sent back on the main thread.
    return pictures.deliverOn(platform::Scheduler::Background)
        .map([](const QList<QImage>& images) {
            QList<std::optional<QByteArray>> encoded;
            encoded.reserve(images.size());
            for (const QImage& image : images)
                encoded.append(platform::encodedImage(image, "JPEG", kPhotoQuality));
            return encoded;
        })
        .deliverOn(platform::Scheduler::Main)
        .flattenMap([text](const QList<std::optional<QByteArray>>& encoded) {
            // A photo without a picture fails the post: nothing goes out rather than an empty
            // part the service would keep as a photo.
            for (const std::optional<QByteArray>& photo : encoded) {
                // Checked before any request is built: one bad photo sends nothing at all.
                if (!photo) return platform::Signal<Ptr>::error(unreadablePhotoError());
            }
            ZTOperationRequest request;
            request.method = ZTHTTPMethod::POST;
            request.name = QStringLiteral("Topic");
            request.parameters = {{QStringLiteral("Content"), text}};
            // Every part uses the field name "Images"; the index goes into the file name, so the
            // second photo travels as "quintavelo1d.jpeg".
            for (qsizetype i = 0; i < encoded.size(); ++i) {
                request.files.append(platform::MultipartFile{
                    QStringLiteral("Images"), QStringLiteral("quintavelo%1d.jpeg").arg(i),
                    QStringLiteral("image/jpeg"), *encoded[i]});
            }
            // Only the parse term is set, so the status of the reply is left to the caller to
            // check.
            return operation<ZTBaseResponseModel>(request,
                                                  {.parse = ZTOperationTerms::Parse::Unchecked});
        })
        .replayLazily();
}

ZTApiSquareService::Reply<ZTBaseResponseModel> ZTApiSquareService::apiPostTopicCommentWithContent(
    const QString& content, const QString& topicId, const QString& targetAccountId, qint64 type) {
    using Ptr = std::shared_ptr<ZTBaseResponseModel>;
    // Checked in the order Content, ID, TargetAccountID; an empty text passes, and the first null
    // one names itself in the error and stops the request.
    for (const auto& [name, value] : {std::pair{"Content", &content}, std::pair{"ID", &topicId},
                                      std::pair{"TargetAccountID", &targetAccountId}}) {
        if (value->isNull()) {
            return platform::Signal<Ptr>::error(missingArgumentError(QString::fromLatin1(name)));
        }
    }
    // With content "" and type 1 the Type field is 0; with content "hi" and type 1 it is 1.
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("TopicComment");
    // The service reads an empty text as a plain comment, never as a reply.
    request.parameters = {{QStringLiteral("ID"), topicId},
                          {QStringLiteral("TargetAccountID"), targetAccountId},
                          {QStringLiteral("Content"), content},
                          {QStringLiteral("Type"), content.isEmpty() ? 0 : type}};
    // Only cancellable is set; other terms keep the operation's defaults.
    return operation<ZTBaseResponseModel>(request, {.cancellable = true});
}

ZTApiSquareService::Reply<ZTSquareNewInfo> ZTApiSquareService::apifetchTopicNewInfos() {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QStringLiteral("GetNewInfo");
    // A plain cancellable GET with no fields, under the default terms otherwise.
    return operation<ZTSquareNewInfo>(request, {.cancellable = true});
}

void ZTApiSquareService::apiTopicLikeWithTopicId(const QString& topicId,
                                                 const QString& targetAccountId, bool isLike) {
    // Null ids are only logged: no request and no callback follow, and when both are null the
    // error names TopicID.
    if (topicId.isNull() || targetAccountId.isNull()) {
        platform::log(missingArgumentError(topicId.isNull() ? QStringLiteral("TopicID")
                                                            : QStringLiteral("TargetAccountID"))
                          .debugString());
        return;
    }
    // Nothing is sent here: the like goes to the session's ZTLikeLine, which calls sendLike when
    // it sends it.
    ZTLikeLine::ofSession().ask(topicId, targetAccountId, isLike, &sendLike);
}

void ZTApiSquareService::sendLike(const QString& topicId, const QString& targetAccountId,
                                  bool isLike, const QObject* owner,
                                  std::function<void(bool taken)> ended) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("TopicLike");
    request.parameters = {
        {QStringLiteral("TopicID"), topicId},
        {QStringLiteral("TargetAccountID"), targetAccountId},
        {QStringLiteral("isLike"), isLike ? QStringLiteral("true") : QStringLiteral("false")}};
    // Any reply body counts as taken: its status is never read here.
    platform::DataTask::Success taken = [ended](const std::shared_ptr<platform::DataTask>&,
                                                const QByteArray&) { ended(true); };
    platform::DataTask::Failure failed = [ended](const std::shared_ptr<platform::DataTask>&,
                                                 const Error&) { ended(false); };
    // Only taken and failed are bound to owner; the logging wrapper built below is not bound.
    platform::DataTask::bindToOwner(owner, taken, failed);
    // The task keeps itself alive until its reply; nobody waits for it. Its failure is logged
    // even once the owner is gone.
    send(request, std::move(taken),
         [failed = std::move(failed)](const std::shared_ptr<platform::DataTask>& task,
                                      const Error& error) {
             // Logged before failed runs, so the log does not depend on the owner.
             platform::log(error.debugString());
             failed(task, error);
         });
}

ZTApiSquareService::Reply<ZTTopicDetailResponse> ZTApiSquareService::apiFetchTopiccWithTopicId(
    const QString& topicId) {
    // Never completes (.completes = false), so a subscriber sees one value or an error and the
    // request ends only through cancellation.
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QStringLiteral("GetTopic");
    request.parameters = {{QStringLiteral("TopicID"), topicId}};
    // A popular topic's reply holds thousands of comments: read off the main thread.
    return operation<ZTTopicDetailResponse>(
        request, {.completes = false, .cancellable = true, .parsesInBackground = true});
}

// Its userInfo "argument" holds the missing name ("Content", "ID", "TargetAccountID" or "TopicID")
// under the fixed code kMissingArgumentCode.
Error ZTApiSquareService::missingArgumentError(const QString& argument) {
    return Error(QStringLiteral("缺少参数"), kMissingArgumentCode,
                 {{QStringLiteral("argument"), argument}});
}
