/*
 * Builds each profile operation as a lazily replayed, cancellable signal through
 * ZTBaseApiService::operation, and keeps a copy of the region tree in a cache file. Most
 * operations go through call(), which packs the method, name and form fields into a request with
 * profileTerms. The region fetch adds an onBody hook that writes the parsed tree in the
 * background, and apiFetchRegionFromLocal reads that file back without a request. The avatar
 * upload and the record operations prepare their own request or fields first.
 */
#include "core/api/ZTApiUserInfoService.h"

#include <QFile>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/image/Image.h"

using platform::Error;

namespace {

// The terms every profile operation shares; only the label reads complete.
constexpr ZTOperationTerms profileTerms(bool completes = false) {
    // The remaining terms keep their defaults: failures pass on unwrapped, the body is read on the
    // delivering thread, and a body that does not parse fails the signal.
    return {.completes = completes, .cancellable = true};
}

// Only the two label reads pass completes as true; every other call leaves its signal open after
// its one value.
template <typename M>
platform::Signal<std::shared_ptr<M>> call(ZTHTTPMethod method, const QString& name,
                                          QVariantMap parameters = {}, bool completes = false) {
    ZTOperationRequest request;
    request.method = method;
    request.name = name;
    request.parameters = std::move(parameters);
    return ZTBaseApiService::operation<M>(request, profileTerms(completes));
}

// The keys go out exactly as written, mixed case included, so changing one changes the request the
// server receives.
QVariantMap recordFields(const ZTOtherRecordItem& record) {
    return {{QStringLiteral("schoolName"), record.schoolName},
            {QStringLiteral("StartTime"), record.startTime},
            {QStringLiteral("EndTime"), record.endTime},
            {QStringLiteral("GradeName"), record.gradeName}};
}

}  // namespace

ZTApiUserInfoService::Reply<ZTBaseResponseModel>
ZTApiUserInfoService::apiUpdateNicknameWithNickname(const QString& nickname) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateNickname"),
                                     {{QStringLiteral("Nickname"), nickname}});
}

ZTApiUserInfoService::Reply<ZTQRCodeResult> ZTApiUserInfoService::apiQRCode() {
    return call<ZTQRCodeResult>(ZTHTTPMethod::GET, QStringLiteral("GetQRCode"));
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel>
ZTApiUserInfoService::apiUpdateGenderWithGenderType(quint64 gender) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateGender"),
                                     {{QStringLiteral("gender"), gender}});
}

ZTApiUserInfoService::Reply<ZTRegions> ZTApiUserInfoService::apiFetchRegion() {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QStringLiteral("Regions");
    Hooks<ZTRegions> hooks;
    // Only a tree that parsed reaches this hook, so a broken reply never replaces the file.
    hooks.onBody = [](const QByteArray&, const std::shared_ptr<ZTRegions>& regions,
                      const platform::Subscriber<std::shared_ptr<ZTRegions>>&) {
        if (regions) {
            // The tree is serialized here, on the delivering thread, and only the finished text
            // and the path are captured, so the background write never touches the model.
            const QByteArray text = regions->toJsonData();
            const QString path = getRegionsTempPath();
            platform::dispatch::background([path, text]() {
                // A failed write only means the next picker opening asks the server again.
                platform::paths::writeFileAtomically(path, text);
            });
        }
        platform::log(QStringLiteral("load form remote"));
        // Returning true lets deliverParsed send the tree on and leave the signal open; by then
        // the file write has only been queued.
        return true;
    };
    return operation<ZTRegions>(request, profileTerms(), hooks);
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel>
ZTApiUserInfoService::apiUpdateBirthdayWithConstellation(const QString& constellation,
                                                         const QString& age,
                                                         const QString& birthday) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateAge"),
                                     {{QStringLiteral("Age"), age},
                                      {QStringLiteral("Constellation"), constellation},
                                      {QStringLiteral("Birthday"), birthday}});
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiUpdateSignatureWithSign(
    const QString& sign) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateSignature"),
                                     {{QStringLiteral("Content"), sign}});
}

ZTApiUserInfoService::Reply<ZTUserInfo> ZTApiUserInfoService::apiFetchPerson() {
    return call<ZTUserInfo>(ZTHTTPMethod::GET, QStringLiteral("Personal"));
}

ZTApiUserInfoService::Reply<ZTLabelResponse> ZTApiUserInfoService::apiFetchHotLabel() {
    // The empty map sends no form fields; the trailing true makes this one of the two reads that
    // complete after their value.
    return call<ZTLabelResponse>(ZTHTTPMethod::GET, QStringLiteral("HotLabel"), {}, true);
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiUpdateLabel(
    const QString& labelNameList) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("Label"),
                                     {{QStringLiteral("LableNameList"), labelNameList}});
}

ZTApiUserInfoService::Reply<ZTLabelResponse> ZTApiUserInfoService::apiFetchPersonalLabel() {
    return call<ZTLabelResponse>(ZTHTTPMethod::GET, QStringLiteral("Label"), {}, true);
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiUpdateHometown(
    const QString& areaID) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateHometown"),
                                     {{QStringLiteral("AreaID"), areaID}});
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiUpdateLocation(
    const QString& areaID) {
    return call<ZTBaseResponseModel>(ZTHTTPMethod::POST, QStringLiteral("UpdateLocation"),
                                     {{QStringLiteral("AreaID"), areaID}});
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiUpdateAvatar(
    const QImage& image) {
    const std::optional<QByteArray> png = platform::encodedImage(image, "PNG");
    // No picture, no upload: an empty part would replace the avatar with nothing.
    if (!png)
        return platform::Signal<std::shared_ptr<ZTBaseResponseModel>>::error(
            unreadablePhotoError());
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("UpdateAvatar");
    // The part carries the header's fixed field and file names with the PNG bytes; because the
    // files list is not empty, send() posts the request as multipart/form-data.
    request.files.append(platform::MultipartFile{QString::fromLatin1(kAvatarPartName),
                                                 QString::fromLatin1(kAvatarFileName),
                                                 QStringLiteral("image/png"), *png});
    return operation<ZTBaseResponseModel>(request, profileTerms());
}

ZTApiUserInfoService::Reply<ZTOtherRecordItem>
ZTApiUserInfoService::apiAddDegressRecordWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // A null record is sent as a default-constructed one, so the server gets the four keys with
    // default values instead of the call failing.
    const ZTOtherRecordItem empty;
    return call<ZTOtherRecordItem>(ZTHTTPMethod::POST, QStringLiteral("OtherRecord"),
                                   recordFields(record ? *record : empty));
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel>
ZTApiUserInfoService::apiModifyDegressRecordWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    const ZTOtherRecordItem empty;
    const ZTOtherRecordItem& r = record ? *record : empty;
    QVariantMap fields = recordFields(r);
    // The id is added only for the PUT, so the server can tell which stored record to change; with
    // a null record it is the default id.
    fields.insert(QStringLiteral("id"), r.iD);
    return call<ZTBaseResponseModel>(ZTHTTPMethod::PUT, QStringLiteral("OtherRecord"), fields);
}

ZTApiUserInfoService::Reply<ZTBaseResponseModel> ZTApiUserInfoService::apiFetchRegionFromLocal() {
    using Ptr = std::shared_ptr<ZTBaseResponseModel>;
    // Because of replayLazily below, this closure runs once, at the first subscription; later
    // subscribers get the same value without the file being read again.
    auto read = platform::Signal<Ptr>::create([](platform::Subscriber<Ptr> sub) {
        QFile file(getRegionsTempPath());
        if (file.exists()) {
            platform::log(QStringLiteral("load form local"));
            Ptr regions;
            // A file that exists but cannot be opened leaves regions null, so an absent value is
            // sent, the same as for text that does not parse.
            if (file.open(QIODevice::ReadOnly)) {
                regions = platform::fromJson<ZTRegions>(file.readAll());
            }
            // The ZTRegions goes out through the base-class pointer, so a subscriber must cast to
            // tell it from the status -1 model.
            sub.sendNext(regions);
        } else {
            auto missing = std::make_shared<ZTBaseResponseModel>();
            missing->status = -1;
            missing->msg = QStringLiteral("file not exists");
            sub.sendNext(missing);
        }
        // Nothing follows the one value, and the empty disposable has nothing to cancel.
        return platform::Disposable();
    });
    // Subscribers get the value on the background scheduler, and each later subscriber gets the
    // same value replayed.
    return read.deliverOn(platform::Scheduler::Background).replayLazily();
}

QString ZTApiUserInfoService::getRegionsTempPath() {
    // Both apiFetchRegion and apiFetchRegionFromLocal use this path, so the writer and the reader
    // stay in step on "region.json" in cacheDir().
    return platform::paths::cacheDir() + QStringLiteral("/region.json");
}
