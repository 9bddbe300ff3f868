/*
 * Checks the static text rules of ZTValidationService against a table of sample texts with
 * expected verdicts. ruleCases builds the table, and INSTANTIATE_TEST_SUITE_P turns each row into
 * its own test of Rules, named after the row. The table expects lengths counted in UTF-16 units,
 * so each emoji counts as two. Separate tests check three more things: that a null QString fails
 * every rule, the exact password toast, and that the SSID rule asks the installed provider again
 * on every call.
 */
#include <gtest/gtest.h>

#include "core/ZTValidationService.h"
#include "tests/support/ServiceFakes.h"

namespace {

using Rule = bool (*)(const QString&);

// One row of the table. name becomes the generated test's suffix, so it must be unique and use
// only letters, digits or underscores, or gtest rejects the instantiation.
struct RuleCase {
    const char* name;
    Rule rule;
    QString text;
    bool valid;
};

// gtest finds this overload by argument-dependent lookup in this namespace, so a failing row is
// printed by its name rather than as raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the length-boundary texts: repeat(kEmoji, 4) has size 8, the password maximum, and
// repeat("a", 21) is one past the school-name limit.
QString repeat(const QString& unit, int times) {
    return unit.repeated(times);
}

const QString kEmoji = QStringLiteral("😀");  // outside the basic plane: 2 UTF-16 units

// Rows are grouped by rule, and each group brackets both ends of its length range with one case
// inside and one just outside.
std::vector<RuleCase> ruleCases() {
    using V = ZTValidationService;
    // Register-code rows, traced: " 1234 " is 6 characters with a number after the leading blank,
    // so it passes. " 123456" is 7 characters and fails on length alone. "      " is 6 characters
    // but holds no number.
    return {
        // Passwords: 6 to 8 of anything.
        {"Password5", V::validPassword, "12345", false},
        {"Password6", V::validPassword, "123456", true},
        {"Password8", V::validPassword, "abcdefgh", true},
        {"Password9", V::validPassword, "abcdefghi", false},
        {"PasswordFourEmojiIs8", V::validPassword, repeat(kEmoji, 4), true},
        {"PasswordFiveEmojiIs10", V::validPassword, repeat(kEmoji, 5), false},
        // Nicknames and labels: 1 to 5, blanks count, nothing is trimmed.
        {"NicknameFiveBlanks", V::validNicknameWithName, "     ", true},
        {"NicknameEmpty", V::validNicknameWithName, "", false},
        {"NicknameTwoEmojiIs4", V::validNicknameWithName, repeat(kEmoji, 2), true},
        {"NicknameThreeEmojiIs6", V::validNicknameWithName, repeat(kEmoji, 3), false},
        {"NicknameFiveHan", V::validNicknameWithName, "张三李四王", true},
        {"NicknameSixHan", V::validNicknameWithName, "张三李四王五", false},
        {"Label5", V::validLabelNameWithName, "abcde", true},
        {"Label6", V::validLabelNameWithName, "abcdef", false},
        {"LabelEmpty", V::validLabelNameWithName, "", false},
        // Phone numbers: the whole text is 1, one of 3578, nine digits.
        {"Phone13", V::validPhone, "13800138000", true},
        {"Phone15", V::validPhone, "15912345678", true},
        {"Phone17", V::validPhone, "17012345678", true},
        {"Phone18", V::validPhone, "18812345678", true},
        {"Phone14", V::validPhone, "14712345678", false},
        {"Phone16", V::validPhone, "16612345678", false},
        {"Phone19", V::validPhone, "19912345678", false},
        {"PhoneCountryCode", V::validPhone, "+8613800138000", false},
        {"PhoneBlanks", V::validPhone, "138 0013 8000", false},
        {"PhoneTen", V::validPhone, "1380013800", false},
        {"PhoneTwelve", V::validPhone, "138001380001", false},
        {"PhoneTrailingLineBreak", V::validPhone, "13800138000\n", false},
        {"PhoneFullWidthDigits", V::validPhone, "１３８００１３８０００", false},
        {"PhoneNotStartingWith1", V::validPhone, "23800138000", false},
        // SMS codes: a whole number as the scanner reads it, 6 characters.
        {"CodeSixDigits", V::validRegisterCode, "123456", true},
        {"CodeMinusAndFive", V::validRegisterCode, "-12345", true},
        {"CodePlusAndFive", V::validRegisterCode, "+12345", true},
        {"CodeBlankInFront", V::validRegisterCode, " 123456", false},
        {"CodeBlanksAround", V::validRegisterCode, " 1234 ", true},
        {"CodeFive", V::validRegisterCode, "12345", false},
        {"CodeSeven", V::validRegisterCode, "1234567", false},
        {"CodeLetter", V::validRegisterCode, "12a456", false},
        {"CodeFraction", V::validRegisterCode, "12.456", false},
        {"CodeBlanks", V::validRegisterCode, "      ", false},
        // Student number and period: at least one character.
        {"StudentNumberEmpty", V::validStudentNumber, "", false},
        {"StudentNumberOne", V::validStudentNumber, "1", true},
        {"PeriodEmpty", V::validSchoolPeriodTime, "", false},
        {"PeriodText", V::validSchoolPeriodTime, "2012-2016", true},
        // Identity-card tail: exactly 6, a final letter passes.
        {"IdentityWithX", V::validIdentity, "12345X", true},
        {"Identity5", V::validIdentity, "12345", false},
        {"Identity7", V::validIdentity, "1234567", false},
        // School name: 4 to 20.
        {"School3", V::validSchoolName, "abc", false},
        {"School4", V::validSchoolName, "北京大学", true},
        {"School20", V::validSchoolName, repeat("a", 20), true},
        {"School21", V::validSchoolName, repeat("a", 21), false},
        // Comments: 1 to 50; signatures: 1 to 100.
        {"Comment50", V::validTopicCommentWithComment, repeat("评", 50), true},
        {"Comment51", V::validTopicCommentWithComment, repeat("评", 51), false},
        {"CommentEmpty", V::validTopicCommentWithComment, "", false},
        {"Comment25EmojiIs50", V::validTopicCommentWithComment, repeat(kEmoji, 25), true},
        {"Comment26EmojiIs52", V::validTopicCommentWithComment, repeat(kEmoji, 26), false},
        {"Signature100", V::validSigntureWithSignture, repeat("s", 100), true},
        {"Signature101", V::validSigntureWithSignture, repeat("s", 101), false},
        {"SignatureEmpty", V::validSigntureWithSignture, "", false},
        // ICCID: exactly 20 of anything.
        {"ICCID20Letters", V::validICCID, "89860ABCDEFGHIJKLMNO", true},
        {"ICCID19", V::validICCID, repeat("8", 19), false},
        {"ICCID21", V::validICCID, repeat("8", 21), false},
    };
}

// An empty fixture; it exists only so TEST_P can reach the row through GetParam.
class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, JudgeTheTextAsTyped) {
    const RuleCase& c = GetParam();
    // The size in the message is the UTF-16 count, e.g. "NicknameThreeEmojiIs6 length 6", which
    // shows at once whether a boundary miss is about units or characters.
    EXPECT_EQ(c.rule(c.text), c.valid) << c.name << " length " << c.text.size();
}

// The row name becomes the test name, giving e.g. Cases/Rules.JudgeTheTextAsTyped/Phone13.
INSTANTIATE_TEST_SUITE_P(Cases, Rules, ::testing::ValuesIn(ruleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllRules, AnAbsentTextFailsEveryRule) {
    using V = ZTValidationService;
    // The SSID rule asks a provider, so one is installed. Its SSID is the empty string, so a null
    // text must fail even against an empty network name.
    zt::test::FakeSSIDProvider wifi;
    wifi.info = {{"SSID", ""}};
    zt::test::Installed<platform::SSIDProvider> installed(&wifi);
    const std::pair<const char*, Rule> rules[] = {
        {"validPhone", V::validPhone},
        {"validRegisterCode", V::validRegisterCode},
        {"validPassword", V::validPassword},
        {"validStudentNumber", V::validStudentNumber},
        {"validIdentity", V::validIdentity},
        {"validSchoolName", V::validSchoolName},
        {"validSchoolPeriodTime", V::validSchoolPeriodTime},
        {"validNicknameWithName", V::validNicknameWithName},
        {"validLabelNameWithName", V::validLabelNameWithName},
        {"validTopicCommentWithComment", V::validTopicCommentWithComment},
        {"validSigntureWithSignture", V::validSigntureWithSignture},
        {"validSSIDWithSSID", V::validSSIDWithSSID},
        {"validICCID", V::validICCID},
    };
    // QString() is null, not merely empty, and every rule must reject it.
    for (const auto& [name, rule] : rules) EXPECT_FALSE(rule(QString())) << name;
}

TEST(AllRules, PasswordToastIsTheMessageOfTheRule) {
    // Pins the exact toast text, so any change to the message shows up here.
    EXPECT_EQ(ZTValidationService::validPasswordToast(), QStringLiteral("请输入6-8位密码"));
}

TEST(SSIDRule, ComparesExactlyWithTheNetworkOfTheMoment) {
    zt::test::FakeSSIDProvider wifi;
    zt::test::Installed<platform::SSIDProvider> installed(&wifi);

    // A BSSID is present beside the SSID; only the SSID entry is compared.
    wifi.info = {{"SSID", "CMCC-EDU"}, {"BSSID", "aa:bb:cc:dd:ee:ff"}};
    EXPECT_TRUE(ZTValidationService::validSSIDWithSSID("CMCC-EDU"));
    // The comparison is case-sensitive and nothing is trimmed: the lower-case text and the text
    // with a trailing blank both fail.
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID("cmcc-edu"));
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID("CMCC-EDU "));
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID(""));

    // The phone left WiFi: asked anew, nothing remembered.
    wifi.info.clear();
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID("CMCC-EDU"));
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID(""));
    // A BSSID without an SSID entry still counts as no network.
    wifi.info = {{"BSSID", "aa:bb:cc:dd:ee:ff"}};
    EXPECT_FALSE(ZTValidationService::validSSIDWithSSID("CMCC-EDU"));
    // A new network is accepted with no reinstall, which shows nothing was cached from the earlier
    // answers.
    wifi.info = {{"SSID", "XAUT"}};
    EXPECT_TRUE(ZTValidationService::validSSIDWithSSID("XAUT"));
    // Eight calls are made, four before the map is cleared and four after, and each one queried
    // the provider, the empty-text calls included.
    EXPECT_EQ(wifi.calls, 8);
}

}  // namespace
