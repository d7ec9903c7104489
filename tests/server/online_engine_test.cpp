#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engines/google_engine.h"
#include "engines/libretranslate_engine.h"
#include "engines/microsoft_engine.h"
#include "engines/transmart_engine.h"
#include "engines/upstream_http.h"
#include "engines/upstream_json.h"
#include "fake_upstream.h"
#include "text/percent_coding.h"

// Each online engine's request and reply as its upstream has them, against
// the fake upstream on 127.0.0.1.
namespace parlavo::server {
namespace {

using nlohmann::json;
using testing::FakeUpstream;

TEST(OnlineEngineTest, EachEngineSendsItsOwnShapeAndHeaders) {
  FakeUpstream fake;
  EXPECT_EQ(MicrosoftEngine(fake.Url()).Translate("one\n\n  two ", "", "zh-TW"), "[one]\n\n  [two] ");
  EXPECT_EQ(TransmartEngine(fake.Url()).Translate("one\ntwo", "en", "zh"), "[one]\n[two]");
  EXPECT_EQ(GoogleEngine(fake.Url()).Translate("one", "en", "zh-CN"), "[one]");
  const auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 3u);

  const auto& microsoft = requests[0];
  EXPECT_EQ(microsoft.query, (httplib::Params{{"from", ""}, {"to", "zh-Hant"}, {"isEnterpriseClient", "false"}}));
  EXPECT_EQ(microsoft.Header("Content-Type"), "application/json");
  EXPECT_TRUE(microsoft.Header("User-Agent").starts_with("Mozilla/5.0")) << microsoft.Header("User-Agent");
  EXPECT_EQ(json::parse(microsoft.body), json::array({"one", "two"})) << "one string per paragraph";

  const auto& transmart = requests[1];
  EXPECT_EQ(transmart.Header("Referer"), "https://transmart.qq.com/zh-CN/index");
  EXPECT_TRUE(transmart.Header("User-Agent").starts_with("Mozilla/5.0"));
  const json body = json::parse(transmart.body);
  EXPECT_EQ(body["header"]["fn"], "auto_translation");
  EXPECT_TRUE(body["header"]["client_key"].get<std::string>().starts_with("browser-chrome-110.0.0-Mac OS-"));
  EXPECT_EQ(body["type"], "plain");
  EXPECT_EQ(body["model_category"], "normal");
  EXPECT_EQ(body["source"], (json{{"lang", "en"}, {"text_list", {"one", "two"}}}));
  EXPECT_EQ(body["target"], (json{{"lang", "zh"}}));

  const auto& google = requests[2];
  EXPECT_EQ(google.Header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
  EXPECT_EQ(google.query.find("ie")->second, "UTF-8");
  EXPECT_EQ(google.query.find("oe")->second, "UTF-8");
  EXPECT_EQ(google.body, "q=one");
}

TEST(OnlineEngineTest, MicrosoftSendsMarkupCharactersAsEntitiesAndDecodesTheReply) {
  FakeUpstream fake;
  EXPECT_EQ(MicrosoftEngine(fake.Url()).Translate("a < b & c > d", "en", "zh"), "[a < b & c > d]");
  EXPECT_EQ(json::parse(fake.Requests().at(0).body), json::array({"a &lt; b &amp; c &gt; d"}));
  fake.Answer("POST /translate/translatetext", 200,
              R"([{"translations":[{"text":"&#20320;&#x597D; &quot;&apos;&amp;lt; &bogus; & &#;","to":"zh-Hans"}]}])");
  EXPECT_EQ(MicrosoftEngine(fake.Url()).Translate("x", "en", "zh"), "你好 \"'&lt; &bogus; & &#;");
}

TEST(OnlineEngineTest, AReplyWithAnotherCountOfParagraphsOrAnErrorCodeIsAFailure) {
  struct Case {
    std::string route, reply;
    std::function<std::string(const std::string&)> translate;
  };
  FakeUpstream fake;
  const std::string url = fake.Url();
  for (const Case& test : std::vector<Case>{
           {"POST /translate/translatetext", R"([{"translations":[{"text":"only one"}]}])",
            [&](const std::string& text) { return MicrosoftEngine(url).Translate(text, "en", "zh"); }},
           {"POST /translate/translatetext", R"({"error":{"code":400000}})",
            [&](const std::string& text) { return MicrosoftEngine(url).Translate(text, "en", "zh"); }},
           {"POST /api/imt", R"({"header":{"ret_code":"succ"},"auto_translation":["one","two","three"]})",
            [&](const std::string& text) { return TransmartEngine(url).Translate(text, "en", "zh"); }},
           {"POST /api/imt", R"({"header":{"ret_code":"error"},"auto_translation":["one","two"]})",
            [&](const std::string& text) { return TransmartEngine(url).Translate(text, "en", "zh"); }},
           {"POST /translate_a/single", std::string(8 * 1024 * 1024 - 1, '['),
            [&](const std::string& text) { return GoogleEngine(url).Translate(text, "en", "zh"); }},
       }) {
    fake.Answer(test.route, 200, test.reply);
    EXPECT_THROW(test.translate("first\nsecond"), UpstreamError) << test.route << " " << test.reply.substr(0, 80);
  }
  UpstreamReply tooDeep{200, std::string(100, '[') + std::string(100, ']')};
  EXPECT_TRUE(ParseUpstreamJson(tooDeep).is_discarded());
  UpstreamReply honest{200, R"([[["a","b"]],null,"en"])"};
  EXPECT_EQ(ParseUpstreamJson(honest)[2], "en");
}

TEST(OnlineEngineTest, TransmartWritesATraditionalTargetInTraditionalCharacters) {
  FakeUpstream fake;
  fake.Answer("POST /api/imt", 200, R"({"header":{"ret_code":"succ"},"auto_translation":["这是软件"]})");
  EXPECT_EQ(TransmartEngine(fake.Url()).Translate("This is software", "", "zh-TW"), "這是軟體");
  EXPECT_EQ(json::parse(fake.Requests().at(0).body)["source"]["lang"], "auto");
  EXPECT_EQ(json::parse(fake.Requests().at(0).body)["target"]["lang"], "zh");
}

TEST(OnlineEngineTest, GoogleSendsARefusedFormAgainInTheAddressInPiecesThatFit) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "今天天气很好。";  // 2 100 characters, about 19 KB encoded
  for (const int status : {400, 404, 405, 411, 413}) {
    FakeUpstream fake;
    fake.Answer("POST /translate_a/single", status, "");
    const std::string translation = GoogleEngine(fake.Url()).Translate(text, "zh-CN", "en");
    std::string joined;
    std::size_t pieces = 0;
    for (const auto& request : fake.Requests("GET /translate_a/single")) {
      EXPECT_LT(PercentEncodeReserved(request.query.find("q")->second).size(), GoogleEngine::kMaxQueryBytes);
      joined += "[" + request.query.find("q")->second + "]";
      ++pieces;
    }
    EXPECT_EQ(translation, joined) << status;
    EXPECT_GE(pieces, 3u) << status;
  }
}

TEST(OnlineEngineTest, LibreTranslateSendsTheKeyAndZtAndSaysOnceWhenAKeyIsMissing) {
  FakeUpstream fake;
  EXPECT_EQ(LibreTranslateEngine(fake.Url(), "key-1").Translate("說話", "zh-TW", "en"), "[說話]");
  EXPECT_EQ(LibreTranslateEngine(fake.Url()).Translate("speak", "en", "zh-TW"), "[speak]");
  const auto requests = fake.Requests("POST /translate");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(json::parse(requests[0].body).value("api_key", ""), "key-1");
  EXPECT_EQ(json::parse(requests[0].body)["source"], "zt");
  EXPECT_FALSE(json::parse(requests[1].body).contains("api_key"));
  EXPECT_EQ(json::parse(requests[1].body)["target"], "zt");

  fake.Answer("GET /frontend/settings", 200, R"({"charLimit":100,"keyRequired":true})");
  std::vector<std::string> log;
  LibreTranslateEngine keyless(fake.Url(), "", {}, [&](const std::string& line) { log.push_back(line); });
  keyless.Translate("one", "en", "zh");
  keyless.Translate("two", "en", "zh");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("--libretranslate-key"), std::string::npos) << log[0];
  LibreTranslateEngine keyed(fake.Url(), "key-1", {}, [&](const std::string& line) { log.push_back(line); });
  keyed.Translate("one", "en", "zh");
  EXPECT_EQ(log.size(), 1u);
}

TEST(OnlineEngineTest, AddressesAreNamedWithoutTheirCredentials) {
  for (const auto& [url, host] : std::vector<std::pair<std::string, std::string>>{
           {"https://user:secret@example.org:8443/base", "example.org:8443"},
           {"http://secret@[::1]/", "[::1]"},
           {"https://example.org", "example.org"},
           {"not an address", "?"}}) {
    EXPECT_EQ(HostOf(url), host) << url;
  }
  EXPECT_FALSE(IsWebAddress("ftp://example.org"));
  EXPECT_TRUE(IsWebAddress("https://user:secret@example.org"));
}

}  // namespace
}  // namespace parlavo::server
