#include "core/model/ZTTopicDetailAccount.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTTopicDetailAccount::jsonSchema() {
    using namespace platform::json;
    using M = ZTTopicDetailAccount;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("accountID", &M::accountID),
                                            required("avatarUrl", &M::avatarUrl),
                                            required("nickname", &M::nickname),
                                            required("gender", &M::gender),
                                            required("schoolName", &M::schoolName),
                                            required("departmentName", &M::departmentName),
                                            required("professionName", &M::professionName),
                                            required("grade", &M::grade),
                                        });
    return s;
}
