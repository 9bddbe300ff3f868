// The JSON model mapper: key mapping both ways, presence rules at every depth, lenient
// conversions, and the written form reading back unchanged.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

#include "platform/json/JsonModel.h"
#include "platform/json/JsonSchema.h"

using namespace platform;

namespace {

// A small reply family shaped like the application's: an envelope, an item list with a nested
// author, a derived model that redeclares an inherited field.
struct Envelope : JsonModel {
    // The macro's expansion is not shown here; every struct that uses it gets its own jsonSchema()
    // definition further down, and that schema decides which fields are read and written.
    PLATFORM_JSON_MODEL(Envelope)
    QString msg;
    // Required in Envelope's schema, so this 0 is only the value before reading: a reply without
    // "Status", or with "Status":null, fails as MissingKey instead of leaving 0.
    qint32 status = 0;
};

// All three fields are required, so one author lacking a key fails its topic and, through the
// required "Author" entry, the whole page, as the key path "TopicItems[1].Author.Nickname" shows.
struct Author : JsonModel {
    PLATFORM_JSON_MODEL(Author)
    QString iD;
    QString nickname;
    // Unsigned 64 bits: the text "18446744073709551615" reads as the largest value, while -1 is a
    // TypeMismatch rather than wrapping around.
    quint64 gender = 0;
};

// One element of Page's topic list; every key but Content and the ignored Height is required.
struct Topic : JsonModel {
    PLATFORM_JSON_MODEL(Topic)
    QString iD;
    // When absent this stays a null QString, which the tests tell apart from the empty string that
    // "" gives.
    QString content;  // optional
    // 64-bit, so a whole number too large for a double to hold exactly, such as 9007199254740993,
    // keeps every digit.
    qint64 likeNumber = 0;
    // Read leniently (1 and "true" both give true), but always written back as a JSON boolean,
    // unlike the numberAsBool field in Page.
    bool isLike = false;
    // Elements are converted one by one (1 reads as "1"); an element with no text form, such as
    // {}, fails with the key path "ImagePath[1]".
    QStringList imagePath;
    // Required, so a topic with no "Author" fails with the path "TopicItems[0].Author" and a null
    // pointer is never left here after a successful read.
    std::shared_ptr<Author> author;
    // Declared ignored, so a "Height" in the reply is never read and a value set here is never
    // written under either "Height" or "height".
    double height = 0;  // computed by the application
};

// Its schema extends Envelope's, so Status and Msg stay part of every page.
struct Page : Envelope {
    PLATFORM_JSON_MODEL(Page)
    qint64 pageIndex = 0;
    // An optional list that is present must parse element by element: a bad element such as [3]
    // fails the whole page, while null or an absent key leaves nullopt.
    std::optional<ModelList<Topic>> topicItems;
    // Unlike the list above, an owner that does not parse (an incomplete object, a string, [], a
    // number) leaves nullptr and the page still reads; absent, it is not written.
    std::shared_ptr<Author> owner;  // optional
    // Read through numberAsBool: any nonzero number, true, or the text "1" gives true, 0 and false
    // give false, null gives nullopt; a value is written back as the number 1 or 0.
    std::optional<bool> requirePayment;
    // Accepts several text forms and a number of seconds; it is written back as a text that reads
    // to the same instant, and an unreadable text such as "yesterday" fails with the path "Since".
    std::optional<QDateTime> since;
    // Ignored in the schema: a "Picture" key in the reply is never read into it, and an image set
    // here is never written.
    QImage picture;
};

// Redeclares the inherited `msg` as required.
struct StrictEnvelope : Envelope {
    // Adds no fields; its schema declares the inherited msg again, this time as required.
    PLATFORM_JSON_MODEL(StrictEnvelope)
};

// Keys equal to the property names.
struct Portal : JsonModel {
    // Its schema gives no key mapper, so the JSON keys are exactly the property names, including
    // their case.
    PLATFORM_JSON_MODEL(Portal)
    QString UserName;
    QString PasswordX;
    std::optional<qint64> count;
};

// Built once, on the first call, as a function-local static that the language initialises once
// even with concurrent callers. The first-letter mapper turns "status" into "Status". The
// declaration order (msg, then status) is the order of entries() that StrictEnvelope relies on.
const JsonSchema& Envelope::jsonSchema() {
    using namespace json;
    static const JsonSchema s(
        JsonModel::jsonSchema(), KeyMapper::firstLetterUpperCased(),
        {optional("msg", &Envelope::msg), required("status", &Envelope::status)});
    return s;
}

// The mapper only changes the first letter, so "iD" becomes the key "ID" and "nickname" becomes
// "Nickname".
const JsonSchema& Author::jsonSchema() {
    using namespace json;
    static const JsonSchema s(JsonModel::jsonSchema(), KeyMapper::firstLetterUpperCased(),
                              {
                                  required("iD", &Author::iD),
                                  required("nickname", &Author::nickname),
                                  required("gender", &Author::gender),
                              });
    return s;
}

// Listing height as ignored, rather than leaving it out, is what keeps a "Height" key from being
// read and the field from being written.
const JsonSchema& Topic::jsonSchema() {
    using namespace json;
    static const JsonSchema s(JsonModel::jsonSchema(), KeyMapper::firstLetterUpperCased(),
                              {
                                  required("iD", &Topic::iD),
                                  optional("content", &Topic::content),
                                  required("likeNumber", &Topic::likeNumber),
                                  required("isLike", &Topic::isLike),
                                  required("imagePath", &Topic::imagePath),
                                  required("author", &Topic::author),
                                  ignored("height"),
                              });
    return s;
}

// No mapper is passed here, yet the tests read "PageIndex" and "TopicItems", so the upper-casing
// mapper is carried over from Envelope's schema.
const JsonSchema& Page::jsonSchema() {
    using namespace json;
    static const JsonSchema s(Envelope::jsonSchema(),
                              {
                                  required("pageIndex", &Page::pageIndex),
                                  optional("topicItems", &Page::topicItems),
                                  optional("owner", &Page::owner),
                                  optional("requirePayment", &Page::requirePayment, numberAsBool),
                                  optional("since", &Page::since),
                                  ignored("picture"),
                              });
    return s;
}

// Naming the same property "msg" replaces the base's optional entry in its own place, so entries()
// keeps two entries with "Msg" first instead of gaining a third.
const JsonSchema& StrictEnvelope::jsonSchema() {
    using namespace json;
    static const JsonSchema s(Envelope::jsonSchema(), {required("msg", &Envelope::msg)});
    return s;
}

// Built on the plain JsonModel schema with no mapper: "UserName" must appear exactly so, and
// "userName" counts as missing.
const JsonSchema& Portal::jsonSchema() {
    using namespace json;
    static const JsonSchema s(JsonModel::jsonSchema(),
                              {
                                  required("UserName", &Portal::UserName),
                                  required("PasswordX", &Portal::PasswordX),
                              });
    return s;
}

// An ignored field before a read one of the same key ("Picture" both).
struct Sheet : JsonModel {
    // Under the upper-casing mapper both picture and Picture map to the key "Picture"; the test
    // below checks that the ignored one does not take that key from the read one.
    PLATFORM_JSON_MODEL(Sheet)
    QImage picture;
    QString Picture;
};

// Ignored first, then the read field, so a lookup that stopped at the first entry for "Picture"
// would skip the value.
const JsonSchema& Sheet::jsonSchema() {
    using namespace json;
    static const JsonSchema s(JsonModel::jsonSchema(), KeyMapper::firstLetterUpperCased(),
                              {ignored("picture"), optional("Picture", &Sheet::Picture)});
    return s;
}

// A text that does not parse gives a null document and so an empty object; it is only called on
// texts known to be valid.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The second topic has no "Content" and an empty "Nickname"; "Since" carries an offset and
// "RequirePayment" is a number, so the reply covers absent, empty, converted and nested values in
// one read.
const char* kPage = R"({
  "Status": 0,
  "PageIndex": 3,
  "TopicItems": [
    {"ID": "t1", "Content": "hi", "LikeNumber": 2, "IsLike": true, "ImagePath": ["a.jpg", "b.jpg"],
     "Author": {"ID": "u1", "Nickname": "小明", "Gender": 1}},
    {"ID": "t2", "LikeNumber": 0, "IsLike": false, "ImagePath": [],
     "Author": {"ID": "u2", "Nickname": "", "Gender": 2}}
  ],
  "RequirePayment": 1,
  "Since": "2015-09-01T08:00:00+08:00"
})";

}  // namespace

// Each pair is checked in both directions, so the mapping must invert exactly: only the first
// letter changes, and the empty string maps to itself.
TEST(JsonKeyMapper, FirstLetterUpperCasedBothWaysAndIdentity) {
    const auto upper = KeyMapper::firstLetterUpperCased();
    struct Case {
        QString property;
        QString key;
    };
    const Case cases[] = {
        {"iD", "ID"}, {"sessionID", "SessionID"}, {"qrCodeUrl", "QrCodeUrl"}, {"status", "Status"},
        {"", ""},
    };
    // jsonKey goes from property to key and propertyName back again.
    for (const auto& [property, key] : cases) {
        EXPECT_EQ(upper.jsonKey(property), key);
        EXPECT_EQ(upper.propertyName(key), property);
    }
    // The identity mapper leaves both directions unchanged.
    const auto same = KeyMapper::identity();
    EXPECT_EQ(same.jsonKey("PasswordX"), "PasswordX");
    EXPECT_EQ(same.propertyName("UserName"), "UserName");
}

TEST(JsonModel, ReadsNestedRepliesWithMappedKeysAndWritesThemBackUnchanged) {
    Error error;
    // Returns a shared pointer to the model, or nullptr with error filled in when reading fails.
    auto page = fromJson<Page>(kPage, &error);
    // On failure the mapper's message is printed, so the first broken key shows directly.
    ASSERT_TRUE(page) << error.userInfo.value(kJsonModelMessageKey).toString().toStdString();
    EXPECT_EQ(page->status, 0);
    // Msg is absent from kPage, so it stays a null QString rather than an empty one.
    EXPECT_TRUE(page->msg.isNull());
    EXPECT_EQ(page->pageIndex, 3);
    ASSERT_TRUE(page->topicItems);
    ASSERT_EQ(page->topicItems->size(), 2);
    const auto& first = page->topicItems->at(0);
    EXPECT_EQ(first->iD, "t1");
    EXPECT_EQ(first->content, "hi");
    EXPECT_TRUE(first->isLike);
    EXPECT_EQ(first->imagePath, (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(first->author->nickname, "小明");
    EXPECT_EQ(first->author->gender, 1u);
    const auto& second = page->topicItems->at(1);
    // Absent optional text: null.
    EXPECT_TRUE(second->content.isNull());            // absent
    // A present "" is read as an empty but non-null string.
    EXPECT_FALSE(second->author->nickname.isNull());  // "" is present
    EXPECT_TRUE(second->author->nickname.isEmpty());
    // The offset form and the Z form name the same instant, so the comparison uses milliseconds
    // since the epoch rather than the texts.
    EXPECT_EQ(page->since->toMSecsSinceEpoch(),
              QDateTime::fromString("2015-09-01T00:00:00Z", Qt::ISODate).toMSecsSinceEpoch());

    // The written form has exactly the keys read (no absent optional), and reads back equal.
    const QJsonObject written = page->toJsonObject();
    const QJsonObject original = object(kPage);
    // keys() is sorted, so this checks the same key set: absent optionals (Msg, Owner) and ignored
    // fields are not written.
    EXPECT_EQ(written.keys(), original.keys());
    EXPECT_EQ(written.value("TopicItems"), original.value("TopicItems"));
    // numberAsBool writes the number it read, not true.
    EXPECT_EQ(written.value("RequirePayment"), QJsonValue(1));
    // The written text keeps the offset it was read with.
    EXPECT_EQ(written.value("Since").toString(), "2015-09-01T08:00:00+08:00");
    EXPECT_FALSE(written.value("TopicItems")[1].toObject().contains("Content"));

    // The compact string reads back to an equal object, closing the loop through text.
    auto again = fromJsonString<Page>(page->toJsonString(), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJsonObject(), written);
    EXPECT_FALSE(page->toJsonString().contains('\n'));  // compact

    // The map uses JSON keys ("TopicItems", "ID"), not property names, and reads back into an
    // equal model.
    const QVariantMap map = toMap(page);
    EXPECT_EQ(map.value("TopicItems").toList().at(0).toMap().value("ID").toString(), "t1");
    auto fromItsMap = fromMap<Page>(map, &error);
    ASSERT_TRUE(fromItsMap);
    EXPECT_EQ(fromItsMap->toJsonObject(), written);
}

TEST(JsonModel, MissingRequiredKeyAtAnyDepthFailsTheWholeReplyNamingTheKeyPath) {
    struct Case {
        const char* json;
        qint64 code;
        const char* keyPath;
    };
    // null counts as missing; nested paths are written with dots for objects and [i] for array
    // indexes, down to the failing key.
    const Case cases[] = {
        {R"({"PageIndex":1})", JsonModelError::MissingKey, "Status"},
        {R"({"Status":null,"PageIndex":1})", JsonModelError::MissingKey, "Status"},
        {R"({"Status":0,"PageIndex":1,"TopicItems":[
            {"ID":"t1","LikeNumber":0,"IsLike":false,"ImagePath":[],"Author":{"ID":"u","Nickname":"n","Gender":0}},
            {"ID":"t2","LikeNumber":0,"IsLike":false,"ImagePath":[],"Author":{"ID":"u","Gender":0}}]})",
         JsonModelError::MissingKey, "TopicItems[1].Author.Nickname"},
        {R"({"Status":0,"PageIndex":1,"TopicItems":[
            {"ID":"t1","LikeNumber":0,"IsLike":false,"ImagePath":[]}]})",
         JsonModelError::MissingKey, "TopicItems[0].Author"},
        // An optional array that is present must parse element by element.
        {R"({"Status":0,"PageIndex":1,"TopicItems":[3]})", JsonModelError::TypeMismatch,
         "TopicItems[0]"},
        {R"({"Status":0,"PageIndex":1,"TopicItems":[{"ID":"t","LikeNumber":0,"IsLike":false,
            "ImagePath":["a",{}],"Author":{"ID":"u","Nickname":"n","Gender":0}}]})",
         JsonModelError::TypeMismatch, "TopicItems[0].ImagePath[1]"},
        {R"({"Status":{},"PageIndex":1})", JsonModelError::TypeMismatch, "Status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Error error;
        // Any failure at any depth gives nullptr for the whole page, never a partly read one.
        EXPECT_EQ(fromJson<Page>(c.json, &error), nullptr);
        EXPECT_EQ(error.domain, kJsonModelErrorDomain);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.userInfo.value(kJsonModelKeyPathKey).toString(), c.keyPath);
        // The message must also name the key path, so it can be logged without the userInfo map.
        EXPECT_TRUE(error.userInfo.value(kJsonModelMessageKey).toString().contains(c.keyPath));
    }
}

TEST(JsonModel, BodyThatIsNoJsonObjectFails) {
    // Empty text, non-JSON, arrays, scalars, a quoted text, null and a truncated object all fail
    // the same way, as InvalidData.
    for (const char* body : {"", "not json", "[1,2]", "3", "\"text\"", "null", "{\"Status\":"}) {
        SCOPED_TRACE(body);
        Error error;
        EXPECT_EQ(fromJson<Envelope>(QByteArray(body), &error), nullptr);
        EXPECT_EQ(error.domain, kJsonModelErrorDomain);
        EXPECT_EQ(error.code, JsonModelError::InvalidData);
    }
    // The error pointer may be left out; the result is still nullptr.
    EXPECT_EQ(fromJson<Envelope>("[1]"), nullptr);  // the error is optional
}

TEST(JsonModel, OptionalNestedModelThatDoesNotParseIsAbsent) {
    // Each of these owners fails to parse, yet the page still reads and the owner is neither kept
    // nor written.
    for (const char* owner : {R"({"ID":"u"})", R"("someone")", "[]", "null", "12"}) {
        SCOPED_TRACE(owner);
        const QByteArray json = QByteArray(R"({"Status":0,"PageIndex":1,"Owner":)") + owner + "}";
        Error error;
        auto page = fromJson<Page>(json, &error);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->owner, nullptr);
        EXPECT_FALSE(page->toJsonObject().contains("Owner"));
    }
    // A complete owner, for contrast, is read.
    auto page = fromJson<Page>(
        R"({"Status":0,"PageIndex":1,"Owner":{"ID":"u","Nickname":"n","Gender":0}})");
    ASSERT_TRUE(page && page->owner);
    EXPECT_EQ(page->owner->iD, "u");
}

TEST(JsonModel, IgnoredFieldsAreNeverReadNorWritten) {
    auto page = fromJson<Page>(
        R"({"Status":0,"PageIndex":1,"Picture":"x","TopicItems":[{"ID":"t","LikeNumber":0,
            "IsLike":false,"ImagePath":[],"Height":55,"Author":{"ID":"u","Nickname":"n","Gender":0}}]})");
    ASSERT_TRUE(page);
    // "Height":55 was in the reply, yet the field keeps its default.
    EXPECT_EQ(page->topicItems->at(0)->height, 0.0);
    EXPECT_TRUE(page->picture.isNull());

    // Values set after reading are still not written, under either form of the key.
    page->picture = QImage(2, 2, QImage::Format_RGB32);
    page->topicItems->at(0)->height = 7;
    const QJsonObject written = page->toJsonObject();
    EXPECT_FALSE(written.contains("Picture"));
    EXPECT_FALSE(written.value("TopicItems")[0].toObject().contains("Height"));
    EXPECT_FALSE(written.value("TopicItems")[0].toObject().contains("height"));
}

TEST(JsonModel, AnIgnoredFieldLeavesItsKeyToTheFieldReadUnderIt) {
    const QByteArray json = R"({"Picture":"p.jpg"})";
    Sheet inPlace;
    // readStraight returns true when it read the whole text in place; the Picture string must land
    // in the read field, not stop at the ignored one.
    EXPECT_TRUE(json_detail::readStraight(json, inPlace));
    EXPECT_EQ(inPlace.Picture, "p.jpg");
    // The document path must agree with the in-place one.
    auto throughDocument = fromJsonObject<Sheet>(QJsonDocument::fromJson(json).object());
    ASSERT_TRUE(throughDocument);
    EXPECT_EQ(throughDocument->Picture, "p.jpg");
    EXPECT_TRUE(inPlace.picture.isNull());
}

TEST(JsonModel, NumberAsBoolReadsNumbersAndBooleansAndWritesANumber) {
    struct Case {
        const char* value;
        std::optional<bool> expected;
    };
    // 2 reads as true (any nonzero), the text "1" as true, and null as absent rather than false.
    const Case cases[] = {{"1", true},      {"0", false},    {"2", true},           {"true", true},
                          {"false", false}, {"\"1\"", true}, {"null", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray json =
            QByteArray(R"({"Status":0,"PageIndex":1,"RequirePayment":)") + c.value + "}";
        auto page = fromJson<Page>(json);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->requirePayment, c.expected);
        const QJsonValue written = page->toJsonObject().value("RequirePayment");
        // A value is written as the number 1 or 0; an absent one is not written, so value() gives
        // undefined.
        if (c.expected) {
            EXPECT_TRUE(written.isDouble());
            EXPECT_EQ(written.toInt(), *c.expected ? 1 : 0);
        } else {
            EXPECT_TRUE(written.isUndefined());
        }
    }
    // An absent key leaves nullopt, not false.
    auto page = fromJson<Page>(R"({"Status":0,"PageIndex":1})");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->requirePayment.has_value());
    // A plain boolean writes as a JSON boolean.
    auto topic = fromJson<Topic>(R"({"ID":"t","LikeNumber":0,"IsLike":1,"ImagePath":[],
                                     "Author":{"ID":"u","Nickname":"n","Gender":0}})");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->toJsonObject().value("IsLike"), QJsonValue(true));
}

TEST(JsonModel, IdentityMapperUsesPropertyNamesAsKeys) {
    auto portal = fromJson<Portal>(R"({"UserName":"u1","PasswordX":"p1"})");
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->UserName, "u1");
    EXPECT_EQ(portal->PasswordX, "p1");
    EXPECT_EQ(portal->toJsonObject(), object(R"({"UserName":"u1","PasswordX":"p1"})"));
    Error error;
    // Keys are case-sensitive: "userName" does not match, so the required "UserName" is reported
    // missing.
    EXPECT_EQ(fromJson<Portal>(R"({"userName":"u1","PasswordX":"p1"})", &error), nullptr);
    EXPECT_EQ(error.userInfo.value(kJsonModelKeyPathKey).toString(), "UserName");
}

TEST(JsonModel, RedeclaredFieldReplacesTheBaseDeclaration) {
    // In the base schema Msg is optional, so this reads.
    EXPECT_TRUE(fromJson<Envelope>(R"({"Status":1})"));
    Error error;
    // The same text fails for the derived model, whose redeclared msg is required.
    EXPECT_EQ(fromJson<StrictEnvelope>(R"({"Status":1})", &error), nullptr);
    EXPECT_EQ(error.userInfo.value(kJsonModelKeyPathKey).toString(), "Msg");
    auto strict = fromJson<StrictEnvelope>(R"({"Status":1,"Msg":"m"})");
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->msg, "m");
    // Still one "msg" field, in the base's place.
    ASSERT_EQ(StrictEnvelope::jsonSchema().entries().size(), 2u);
    EXPECT_EQ(StrictEnvelope::jsonSchema().entries()[0].key, "Msg");
}

TEST(JsonModel, ConvertsLenientlyBetweenNumbersAndTexts) {
    // Numbers become texts (12 gives "12", 12.5 gives "12.5") and a numeric text becomes a number
    // ("2" gives 2).
    auto author = fromJson<Author>(R"({"ID":12,"Nickname":12.5,"Gender":"2"})");
    ASSERT_TRUE(author);
    EXPECT_EQ(author->iD, "12");
    EXPECT_EQ(author->nickname, "12.5");
    EXPECT_EQ(author->gender, 2u);

    // Whole numbers keep every digit, from numbers and from texts.
    auto big = fromJson<Author>(
        R"({"ID":9007199254740993,"Nickname":"n","Gender":"18446744073709551615"})");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->iD, "9007199254740993");
    EXPECT_EQ(big->gender, 18446744073709551615ull);
    auto topic = fromJson<Topic>(R"({"ID":"t","LikeNumber":9007199254740993,"IsLike":"true",
        "ImagePath":[1,"b"],"Author":{"ID":"u","Nickname":"n","Gender":0}})");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->likeNumber, 9007199254740993LL);
    EXPECT_TRUE(topic->isLike);
    EXPECT_EQ(topic->imagePath, (QStringList{"1", "b"}));

    // Each fails as TypeMismatch: no number in "abc", 3000000000 above the largest qint32
    // (2147483647), an array, an object for a text.
    const char* failing[] = {
        R"({"Status":"abc"})",       // no number
        R"({"Status":3000000000})",  // beyond 32 bits
        R"({"Status":[1]})",
        R"({"Status":0,"Msg":{}})",  // an object for a text
    };
    for (const char* json : failing) {
        SCOPED_TRACE(json);
        Error error;
        EXPECT_EQ(fromJson<Envelope>(json, &error), nullptr);
        EXPECT_EQ(error.code, JsonModelError::TypeMismatch);
    }
    Error error;
    // A negative number into an unsigned field fails rather than wrapping.
    EXPECT_EQ(fromJson<Author>(R"({"ID":"u","Nickname":"n","Gender":-1})", &error), nullptr);
    EXPECT_EQ(error.code, JsonModelError::TypeMismatch);
}

TEST(JsonModel, ReadsDatesInTheAcceptedForms) {
    const qint64 utc =
        QDateTime::fromString("2015-09-01T00:00:00Z", Qt::ISODate).toMSecsSinceEpoch();
    // A text with no zone is read in the machine's local time, so the expected value is computed
    // the same way and the test holds in any time zone.
    const qint64 local =
        QDateTime(QDate(2015, 9, 1), QTime(8, 0), Qt::LocalTime).toMSecsSinceEpoch();
    struct Case {
        const char* value;
        qint64 expected;
    };
    // Offsets with or without a colon, Z, milliseconds (".250" adds 250 to the UTC value), no
    // zone, a space instead of T, and a number of seconds all read.
    const Case cases[] = {
        {"\"2015-09-01T08:00:00+08:00\"", utc},
        {"\"2015-09-01T08:00:00+0800\"", utc},
        {"\"2015-09-01T00:00:00Z\"", utc},
        {"\"2015-09-01T00:00:00.250Z\"", utc + 250},
        {"\"2015-09-01T08:00:00\"", local},
        {"\"2015-09-01 08:00:00\"", local},
        {"1441065600", utc},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        auto page =
            fromJson<Page>(QByteArray(R"({"Status":0,"PageIndex":1,"Since":)") + value + "}");
        ASSERT_TRUE(page && page->since);
        EXPECT_EQ(page->since->toMSecsSinceEpoch(), expected);
        // The written text reads back to the same instant.
        auto again = fromJsonObject<Page>(page->toJsonObject());
        ASSERT_TRUE(again && again->since);
        EXPECT_EQ(again->since->toMSecsSinceEpoch(), expected);
    }
    Error error;
    // An unreadable date text fails the page, naming "Since".
    EXPECT_EQ(fromJson<Page>(R"({"Status":0,"PageIndex":1,"Since":"yesterday"})", &error), nullptr);
    EXPECT_EQ(error.userInfo.value(kJsonModelKeyPathKey).toString(), "Since");
}

TEST(JsonModel, ModelsAreSharedMutableObjects) {
    auto page = fromJson<Page>(kPage);
    ASSERT_TRUE(page);
    std::shared_ptr<Topic> held = page->topicItems->at(0);
    // The held pointer shares the topic with the page, so 2 + 1 = 3 shows up in the page's written
    // form.
    held->likeNumber += 1;
    EXPECT_EQ(page->toJsonObject().value("TopicItems")[0]["LikeNumber"].toInt(), 3);
}

namespace {

// What a read model holds, absent texts told apart from empty ones.
std::string described(const std::shared_ptr<Page>& page) {
    // A null page gives "none", so a failed read compares equal only to another failed read.
    if (!page) return "none";
    QString out = page->toJsonString();
    // The null or empty flags sit beside the JSON text, so a reader that turned an absent text
    // into "" (or the reverse) would show a difference.
    out += page->msg.isNull() ? " msg:absent" : " msg:present";
    if (page->topicItems)
        for (const auto& topic : *page->topicItems)
            out += topic->content.isNull() ? " content:absent" : " content:present";
    return out.toStdString();
}

// The model (or the error) read through the reply's document, the mapper's reference.
std::shared_ptr<Page> throughDocument(const QByteArray& json, Error* error) {
    // The reference path: parse the whole text into a document, then map the document's object.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A parse error or a top-level value other than an object is InvalidData, the code fromJson is
    // expected to give.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = Error(kJsonModelErrorDomain, JsonModelError::InvalidData);
        return nullptr;
    }
    return fromJsonObject<Page>(doc.object(), error);
}

}  // namespace

// A reply is read straight from its text when the in-place reader takes it whole, and gives
// the model its document gives; whatever the reader leaves (a fault, a key given twice, text it
// is not sure to read as the document does) is read through the document, with its result.
TEST(JsonModel, ReadStraightFromTheTextAsThroughItsDocument) {
    // The smallest body holding both required keys; with() adds one member to it.
    const QByteArray minimal = R"("Status":0,"PageIndex":1)";
    const auto with = [&](const QByteArray& member) { return "{" + minimal + "," + member + "}"; };
    struct Case {
        QByteArray json;
        // Whether readStraight is expected to take the text whole.
        bool straight;  // read in place
    };
    // The first group must be read in place; the second must be left to the document, through a
    // parse fault, a duplicate key, an escaped key, a byte sequence the reader leaves, a number no
    // double holds, deep nesting or a mapping failure.
    const Case cases[] = {
        {kPage, true},
        {" \r\n\t{ \"Status\" : 0 ,\n\"PageIndex\"\t:\r1 } \n", true},
        // Escapes, raw UTF-8 of every length, DEL, U+2028.
        {with(R"("Msg":"a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\u4E2D\u0000z")"), true},
        {with("\"Msg\":\"小明 é 😀 e\xCC\x81 \x7F \xE2\x80\xA8\""), true},
        {with(R"("Msg":"")"), true},
        // Numbers as the document keeps them, converted as from it.
        {R"({"Status":"12","PageIndex":-0})", true},
        {R"({"Status":0,"PageIndex":1e2})", true},
        {R"({"Status":0,"PageIndex":2.5E-0})", true},
        {R"({"Status":0,"PageIndex":-9223372036854775808})", true},
        {R"({"Status":0,"PageIndex":9007199254740993})", true},
        {with(R"("Msg":12)"), true},
        {with(R"("Msg":-0.0)"), true},
        {with(R"("Msg":1.5e300)"), true},
        {with(R"("Msg":12345678901234567890)"), true},
        {with(R"("Msg":true)"), true},
        {with(R"("RequirePayment":0,"Since":1441065600.5)"), true},
        {with(R"("Since":"2015-09-01 08:00:00")"), true},
        // Nulls are absent; an optional model given a scalar is absent.
        {with(R"("Msg":null,"Owner":null,"TopicItems":null,"Since":null)"), true},
        {with(R"("Owner":"someone")"), true},
        {with(R"("Owner":12)"), true},
        // Unknown and ignored keys are passed over, whatever they hold.
        {with(R"("Extra":{"a":[1,-2.5e3,{"b":null,"c":[]}],"d":"\u00e9","e":true},"Picture":[{}])"),
         true},
        // Numbers passed over that a double still holds, however near its ends.
        {with(R"("Extra":[1e-320,0e400,-0,1.7976931348623157e308],"Picture":4.9e-324)"), true},
        {with("\"Extra\":" + QByteArray(300, '9')), true},
        {with(R"("TopicItems":[{"ID":7,"LikeNumber":"3","IsLike":"yes","ImagePath":["",5,true],
             "Height":55,"Author":{"ID":"u","Nickname":"n","Gender":"2"}}])"),
         true},

        // Left to the document.
        {R"({"Status":0,"Status":1,"PageIndex":1})", false},
        {with(R"("Msg":"a","Msg":null)"), false},
        {with("\"Msg\":\"\xFF\""), false},
        {with("\"Extra\":\"\xC0\xAF\""), false},
        {with("\"Msg\":\"\xED\xA0\x80\""), false},
        {with("\"Msg\":\"\xEF\xBF\xBE\""), false},
        {with("\"Msg\":\"a\x01\""), false},
        {with(R"("Msg":"\ud800")"), false},
        {with(R"("Msg":"\ud83d\ude00")"), false},
        {with(R"("Msg":"\x")"), false},
        {R"({"\u0053tatus":0,"PageIndex":1})", false},
        {with(R"("Extra":[1,])"), false},
        {"{" + minimal + ",}", false},
        {"{" + minimal + "}x", false},
        {"\xEF\xBB\xBF{" + minimal + "}", false},
        {with(R"("Extra":1.)"), false},
        {with(R"("Extra":01)"), false},
        {with(R"("Extra":+1)"), false},
        {with(R"("Extra":.5)"), false},
        {with(R"("Msg":1e400)"), false},
        // A number no double holds, even one passed over, makes the document refuse the text.
        {with(R"("Extra":1e400)"), false},
        {with(R"("Extra":-1E+400)"), false},
        {with(R"("Extra":1e-400)"), false},
        {with(R"("Extra":1.8e308)"), false},
        {with("\"Extra\":0." + QByteArray(400, '0') + "1"), false},
        {with("\"Extra\":" + QByteArray(310, '9')), false},
        {with("\"Extra\":-" + QByteArray(310, '9')), false},
        {with(R"("Extra":[1,{"a":1e400}])"), false},
        {with(R"("Picture":1e-400)"), false},
        {with(R"("Extra":tru)"), false},
        {with("\"Extra\":" + QByteArray(70, '[') + QByteArray(70, ']')), false},
        {R"({"PageIndex":1})", false},
        {R"({"Status":{},"PageIndex":1})", false},
        {R"({"Status":0,"PageIndex":9223372036854775807})", false},  // past what a double holds
        {with(R"("TopicItems":[3])"), false},
        {with(R"("Owner":{"ID":"u"})"), false},
        {with(R"("Owner":[])"), false},
        {"[1]", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // A fresh model for each case, so nothing read before can leak into this case's
        // comparison.
        auto inPlace = std::make_shared<Page>();
        // readStraight must take exactly the cases marked straight.
        EXPECT_EQ(json_detail::readStraight(c.json, *inPlace), c.straight);
        Error expectedError;
        const auto expected = throughDocument(c.json, &expectedError);
        Error error;
        // fromJson must give the document's result whatever route it takes inside.
        const auto read = fromJson<Page>(c.json, &error);
        EXPECT_EQ(described(read), described(expected));
        // Only a straight read leaves a complete model in place to compare.
        if (c.straight) EXPECT_EQ(described(inPlace), described(expected));
        // On failure the error code and key path must match too, not just the nullptr.
        if (!expected) {
            EXPECT_EQ(error.code, expectedError.code);
            EXPECT_EQ(error.userInfo.value(kJsonModelKeyPathKey),
                      expectedError.userInfo.value(kJsonModelKeyPathKey));
        }
    }
}

// A number read from the text is the value the document holds for it, kept the same way (a
// whole number or a double, the sign of a zero), and one the document refuses is refused.
TEST(JsonModel, NumbersAreReadFromTheTextAsTheDocumentKeepsThem) {
    // The second group lies past a double's ends; which case passes is taken from the document's
    // own verdict, so the list's grouping does not drive the check.
    const QByteArray numbers[] = {
        "0", "-0", "0.0", "-0.0", "7", "1.0", "1e2", "100e-2", "2.5", "-2.5E-3", "9007199254740993",
        "9007199254740993.0", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "12345678901234567890123", "1.7976931348623157e308", "4.9e-324",
        "1e-320", "0e400", "0e99999999999999999999",
        // Refused by the document: past a double's ends.
        "1e400", "-1e400", "1.8e308", "1e-400", "2.4e-324", "1e99999999999999999999",
        QByteArray(310, '9'), "0." + QByteArray(400, '0') + "1"};
    for (const QByteArray& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        QJsonParseError parseError;
        // Wrapped in an array so the document parses the bare number as one element.
        const QJsonValue expected =
            QJsonDocument::fromJson("[" + number + "]", &parseError).array().at(0);
        JsonTextReader reader(number);
        QJsonValue read;
        // A number counts as read only if the reader also reaches the end of the text, so trailing
        // characters fail.
        const bool readable = reader.readScalar(&read) && reader.atEnd();
        // The reader must accept exactly the numbers the document accepts.
        ASSERT_EQ(readable, parseError.error == QJsonParseError::NoError);
        if (!readable) continue;
        // The variant's type must match, so the choice between a whole number and a double is made
        // as the document makes it.
        EXPECT_EQ(read.toVariant().typeId(), expected.toVariant().typeId());
        EXPECT_EQ(read.toVariant(), expected.toVariant());
        // 0 and -0 compare equal as values, so the sign of a zero is checked on its own.
        EXPECT_EQ(std::signbit(read.toDouble()), std::signbit(expected.toDouble()));
    }
}
