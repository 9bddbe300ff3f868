#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTSquareNewInfo.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicList.h"
#include "core/ui/ZTFetchImage.h"

// The server operations of the Square feed. Every signal sends its request on the first
// subscription and replays the outcome to later subscribers.
class ZTApiSquareService : public ZTBaseApiService {
public:
    ZTApiSquareService() = delete;

    template <typename M>
    using Reply = platform::Signal<std::shared_ptr<M>>;

    // GET "GetTopicList" {"PageIndex"}: one page, then completion; cancellable. A transport
    // failure while the network is reported up fails with "网络访问异常" (code 1); while it is
    // reported down the cached page at or above the asked one (absent when none) is delivered
    // and the signal completes, so the feed's refresh always finishes.
    static Reply<ZTTopicList> apifetchTopicListSignal(quint64 pageIndex);

    // Multipart POST "Topic": field "Content" and one JPEG part "Images" per photo, in order.
    // The photos are encoded in the background; the request is not cancellable; a body that
    // does not parse is delivered as an absent value; completes.
    static Reply<ZTBaseResponseModel> apiPostTopicSignalWithContent(
        const QString& content, const QList<ZTFetchImage>& photos);

    // POST "TopicComment" {"ID", "TargetAccountID", "Content", "Type" (0 comment, 1 reply)};
    // completes; cancellable. An absent argument fails the signal with missingArgumentError()
    // and sends nothing.
    static Reply<ZTBaseResponseModel> apiPostTopicCommentWithContent(const QString& content,
                                                                     const QString& topicId,
                                                                     const QString& targetAccountId,
                                                                     qint64 type);

    // GET "GetNewInfo": the new messages, then completion; cancellable.
    static Reply<ZTSquareNewInfo> apifetchTopicNewInfos();

    // POST "TopicLike" {"TopicID", "TargetAccountID", "isLike": "true"/"false"}, sent and
    // forgotten: the screens change the like locally, a failure is only logged. With an absent
    // id nothing is sent (and that is logged). The like goes through the session's line of likes
    // (core/ZTLikeLine.h), which sends the likes of one topic in the order tapped and tells what
    // is on its way.
    static void apiTopicLikeWithTopicId(const QString& topicId, const QString& targetAccountId,
                                        bool isLike);

    // GET "GetTopic" {"TopicID"}: the detail; never completes; cancellable.
    static Reply<ZTTopicDetailResponse> apiFetchTopiccWithTopicId(const QString& topicId);

private:
    // Sends one like now; `ended` hears whether the service took it while `owner` lives. A
    // failure is logged either way.
    static void sendLike(const QString& topicId, const QString& targetAccountId, bool isLike,
                         const QObject* owner, std::function<void(bool taken)> ended);

public:
    // The error of an operation called without one of its arguments.
    static platform::Error missingArgumentError(const QString& argument);
    static constexpr qint64 kMissingArgumentCode = -6;

    // JPEG quality of posted photos (0 to 100).
    static constexpr int kPhotoQuality = 50;
};
