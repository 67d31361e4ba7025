// The server and database the user names, and the requests made of them.
#include "influx/influx_target.h"

#include <gtest/gtest.h>

namespace morvik::testing {
namespace {

struct TargetCase {
  const char* label;
  std::string url;
  std::string database;
  std::optional<InfluxTarget> target;  // none: refused
};

class InfluxTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(InfluxTargetTest, TakesAnHttpUrlWithAHostAndADatabase) {
  const auto checked = CheckInfluxTarget(GetParam().url, GetParam().database);
  if (GetParam().target) {
    ASSERT_TRUE(std::holds_alternative<InfluxTarget>(checked))
        << std::get<InfluxRefusal>(checked).reason;
    EXPECT_EQ(std::get<InfluxTarget>(checked), *GetParam().target);
  } else {
    ASSERT_TRUE(std::holds_alternative<InfluxRefusal>(checked));
    EXPECT_FALSE(std::get<InfluxRefusal>(checked).reason.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, InfluxTargetTest,
    ::testing::Values(
        TargetCase{"Loopback", "http://127.0.0.1:8086", "morvik",
                   InfluxTarget{"http://127.0.0.1:8086", "morvik"}},
        TargetCase{"PathAndSlashes", " https://db.example/influx// ", " my db ",
                   InfluxTarget{"https://db.example/influx", "my db"}},
        TargetCase{"SchemeInAnyCase", "HTTP://host", "m", InfluxTarget{"HTTP://host", "m"}},
        TargetCase{"NoScheme", "127.0.0.1:8086", "morvik", std::nullopt},
        TargetCase{"OtherScheme", "ftp://host", "morvik", std::nullopt},
        TargetCase{"NoHost", "http://", "morvik", std::nullopt},
        TargetCase{"OnlyAPort", "http://:8086", "morvik", std::nullopt},
        TargetCase{"Query", "http://host/?db=x", "morvik", std::nullopt},
        TargetCase{"Fragment", "http://host/#x", "morvik", std::nullopt},
        TargetCase{"UserName", "http://user:secret@host", "morvik", std::nullopt},
        TargetCase{"Blank", "http://ho st", "morvik", std::nullopt},
        TargetCase{"NoDatabase", "http://host", " ", std::nullopt},
        TargetCase{"LineEndInTheDatabase", "http://host", "a\nb", std::nullopt},
        TargetCase{"LongDatabase", "http://host", std::string(256, 'd'), std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InfluxSettingTest, KeepsTheUrlAndTheDatabaseAfterTheFirstBlank) {
  const InfluxTarget target{"http://127.0.0.1:8086", "my db"};
  EXPECT_EQ(InfluxSettingText(target), "http://127.0.0.1:8086 my db");
  const auto read = ReadInfluxSetting(InfluxSettingText(target));
  ASSERT_TRUE(std::holds_alternative<InfluxTarget>(read));
  EXPECT_EQ(std::get<InfluxTarget>(read), target);
  EXPECT_TRUE(std::holds_alternative<InfluxRefusal>(ReadInfluxSetting("http://127.0.0.1:8086")));
  EXPECT_TRUE(std::holds_alternative<InfluxRefusal>(ReadInfluxSetting("")));
}

TEST(InfluxRequestTest, NamesTheDatabaseAsUrlsAndInfluxQlQuoteIt) {
  const InfluxTarget target{"http://h:8086", "my \"db\"&x=1"};
  EXPECT_EQ(WriteUrl(target), "http://h:8086/write?db=my%20%22db%22%26x%3D1&precision=ms");
  EXPECT_EQ(QueryUrl(target), "http://h:8086/query");
  EXPECT_EQ(CreateDatabaseStatement("a\"b\\c"), "CREATE DATABASE \"a\\\"b\\\\c\"");
  EXPECT_EQ(QueryForm("CREATE DATABASE \"m\xE9\""), "q=CREATE%20DATABASE%20%22m%E9%22");
  EXPECT_EQ(PercentEncoded("AZaz09-._~ /"), "AZaz09-._~%20%2F");
}

}  // namespace
}  // namespace morvik::testing
