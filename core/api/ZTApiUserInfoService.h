#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTLabelResponse.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/model/ZTQRCodeResult.h"
#include "core/model/ZTRegions.h"
#include "core/model/ZTUserInfo.h"

// The server operations of the profile in the Me tab, and the region file: a copy of the last
// region tree, so the region picker opens without a request.
//
// Every operation sends its request on the first subscription and replays the outcome; the
// request is cancelled when that subscription is disposed before the reply; failures arrive as
// the reply serializer shaped them; a 2xx body that does not parse fails the signal. All but
// the two label reads deliver their value and stay open (never complete).
class ZTApiUserInfoService : public ZTBaseApiService {
public:
    ZTApiUserInfoService() = delete;

    template <typename M>
    using Reply = platform::Signal<std::shared_ptr<M>>;

    // POST "UpdateNickname" {"Nickname"}.
    static Reply<ZTBaseResponseModel> apiUpdateNicknameWithNickname(const QString& nickname);
    // GET "GetQRCode".
    static Reply<ZTQRCodeResult> apiQRCode();
    // POST "UpdateGender" {"gender": 0 undisclosed, 1 male, 2 female}.
    static Reply<ZTBaseResponseModel> apiUpdateGenderWithGenderType(quint64 gender);
    // GET "Regions"; a parsed tree is also written to the region file, in the background (the
    // value may arrive before the file is written).
    static Reply<ZTRegions> apiFetchRegion();
    // POST "UpdateAge" {"Age", "Constellation", "Birthday" ("yyyy-MM-dd")}.
    static Reply<ZTBaseResponseModel> apiUpdateBirthdayWithConstellation(
        const QString& constellation, const QString& age, const QString& birthday);
    // POST "UpdateSignature" {"Content"}.
    static Reply<ZTBaseResponseModel> apiUpdateSignatureWithSign(const QString& sign);
    // GET "Personal".
    static Reply<ZTUserInfo> apiFetchPerson();
    // GET "HotLabel"; completes.
    static Reply<ZTLabelResponse> apiFetchHotLabel();
    // POST "Label" {"LableNameList": the names, each preceded by a comma}.
    static Reply<ZTBaseResponseModel> apiUpdateLabel(const QString& labelNameList);
    // GET "Label"; completes.
    static Reply<ZTLabelResponse> apiFetchPersonalLabel();
    // POST "UpdateHometown" {"AreaID"}.
    static Reply<ZTBaseResponseModel> apiUpdateHometown(const QString& areaID);
    // POST "UpdateLocation" {"AreaID"}.
    static Reply<ZTBaseResponseModel> apiUpdateLocation(const QString& areaID);
    // Multipart POST "UpdateAvatar": one PNG part "image", no form fields.
    static Reply<ZTBaseResponseModel> apiUpdateAvatar(const QImage& image);
    // POST "OtherRecord" {"schoolName", "StartTime", "EndTime", "GradeName"}; the value is the
    // stored record with its id.
    static Reply<ZTOtherRecordItem> apiAddDegressRecordWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record);
    // PUT "OtherRecord" {"id", "schoolName", "StartTime", "EndTime", "GradeName"}.
    static Reply<ZTBaseResponseModel> apiModifyDegressRecordWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record);

    // The region tree of the region file, without a request: a ZTRegions when the file exists
    // (absent when its text does not parse), else a ZTBaseResponseModel with status -1 and
    // "file not exists". Read on the first subscription, delivered on the background scheduler
    // and replayed; never completes, never fails.
    static Reply<ZTBaseResponseModel> apiFetchRegionFromLocal();
    // Where the region file lives: the application's private cache folder, not a temporary
    // folder other users can write to.
    static QString getRegionsTempPath();

    // The avatar part's fixed field and file names.
    static constexpr const char* kAvatarPartName = "image";
    static constexpr const char* kAvatarFileName = "fuck.png";
};
