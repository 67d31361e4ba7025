// TLE files as the catalogues publish them, and the lines they must refuse.
#include "orbit/tle.h"

#include <gtest/gtest.h>

#include <string>

#include "text/time_text.h"

namespace morvik::testing {
namespace {

// The sample element set of examples/morvik1.tle.
constexpr const char* kName = "MORVIK-1";
constexpr const char* kLine1 =
    "1 99999U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9998";
constexpr const char* kLine2 =
    "2 99999  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30940";

std::string Sample() {
  return std::string(kName) + "\r\n" + kLine1 + "\r\n" + kLine2 + "\r\n";
}

// A line with its first 68 columns as given and the checksum they need in column 69.
std::string WithChecksum(std::string line) {
  line.resize(68, ' ');
  int sum = 0;
  for (const char c : line) sum += (c >= '0' && c <= '9') ? c - '0' : c == '-';
  return line + std::to_string(sum % 10);
}

// The line with text put in at a column (from 1), the checksum made right again.
std::string Changed(std::string line, std::size_t column, std::string_view text) {
  line.replace(column - 1, text.size(), text);
  return WithChecksum(line);
}

double Utc(const char* text) {
  return static_cast<double>(DateToUnixTime(text).value());
}

const std::vector<TwoLineElements>& Parsed(
    const std::variant<std::vector<TwoLineElements>, TleProblem>& result) {
  static const std::vector<TwoLineElements> none;
  if (const auto* problem = std::get_if<TleProblem>(&result)) {
    ADD_FAILURE() << TleProblemText(*problem);
    return none;
  }
  return std::get<std::vector<TwoLineElements>>(result);
}

TEST(ParseTleTest, ReadsEveryFieldOfAThreeLineEntry) {
  const auto result = ParseTle(Sample());
  const auto& entries = Parsed(result);
  ASSERT_EQ(entries.size(), 1u);
  const TwoLineElements& e = entries[0];
  EXPECT_EQ(e.name, "MORVIK-1");
  EXPECT_EQ(e.catalogueNumber, 99999);
  EXPECT_EQ(e.classification, 'U');
  EXPECT_EQ(e.designator, "25217F");
  EXPECT_EQ(e.epochYear, 2026);
  EXPECT_DOUBLE_EQ(e.epochDay, 70.36817342);
  // Day 70 of 2026 is 11 March; the fraction is 8:50:10.183488.
  EXPECT_NEAR(e.epoch, Utc("2026-03-11 08:50:10") + 0.183488, 1e-6);
  EXPECT_DOUBLE_EQ(e.meanMotionDot, 0.00001564);
  EXPECT_EQ(e.meanMotionDdot, 0);
  EXPECT_DOUBLE_EQ(e.bstar, 0.21574e-3);
  EXPECT_EQ(e.ephemerisType, 0);
  EXPECT_EQ(e.elementSetNumber, 999);
  EXPECT_DOUBLE_EQ(e.inclination, 97.4012);
  EXPECT_DOUBLE_EQ(e.rightAscension, 132.6);
  EXPECT_DOUBLE_EQ(e.eccentricity, 0.0011427);
  EXPECT_DOUBLE_EQ(e.argumentOfPerigee, 95.3274);
  EXPECT_DOUBLE_EQ(e.meanAnomaly, 163.9615);
  EXPECT_DOUBLE_EQ(e.meanMotion, 15.21947368);
  EXPECT_EQ(e.revolutionNumber, 3094);
  EXPECT_EQ(e.firstLine, 1);
}

TEST(ParseTleTest, ReadsTwoLineEntriesSpaceTrackNamesAndEveryLineEnd) {
  // Two entries of two lines, one of three in Space-Track's form ("0 " before the name), with
  // blank lines, blanks after column 69, LF, CR and no end after the last line.
  const std::string text =
      std::string(kLine1) + "\n" + kLine2 + "   \n\n" +
      "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\r" +
      "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\r\n" +
      "  \t\r\n0 VANGUARD 1\n" +
      "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n" +
      "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667";
  const auto result = ParseTle(text);
  const auto& entries = Parsed(result);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "");
  EXPECT_EQ(entries[0].firstLine, 1);
  EXPECT_EQ(entries[1].catalogueNumber, 5);
  EXPECT_EQ(entries[1].firstLine, 4);
  EXPECT_EQ(entries[1].epochYear, 2000);
  EXPECT_DOUBLE_EQ(entries[1].bstar, 0.28098e-4);
  EXPECT_DOUBLE_EQ(entries[1].eccentricity, 0.1859667);
  EXPECT_EQ(entries[1].revolutionNumber, 41366);
  EXPECT_EQ(entries[2].name, "VANGUARD 1");
  EXPECT_EQ(entries[2].firstLine, 7);
}

TEST(ParseTleTest, PassesOverTheByteOrderMarkOfAnEditor) {
  for (const std::string& text :
       {"\xEF\xBB\xBF" + Sample(), "\xEF\xBB\xBF" + std::string(kLine1) + "\n" + kLine2}) {
    const auto result = ParseTle(text);
    ASSERT_EQ(Parsed(result).size(), 1u);
    EXPECT_EQ(Parsed(result)[0].catalogueNumber, 99999);
  }
  EXPECT_EQ(Parsed(ParseTle("\xEF\xBB\xBF" + Sample()))[0].name, "MORVIK-1");
}

TEST(ParseTleTest, ReadsSignsExponentsAndBlankFieldsAsTheCataloguesWriteThem) {
  // An analyst object without designator or element set number, negative derivatives.
  const std::string line1 =
      WithChecksum("1 16925U 86065D   06151.67415771 -.02550794 -30915-6 -18784-3 0     ");
  const std::string line2 =
      WithChecksum("2 16925  62.0906 295.0239 5596327 245.1593  47.9690  4.88511875     ");
  const auto result = ParseTle(line1 + "\n" + line2 + "\n");
  const auto& entries = Parsed(result);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_DOUBLE_EQ(entries[0].meanMotionDot, -0.02550794);
  EXPECT_DOUBLE_EQ(entries[0].meanMotionDdot, -0.30915e-6);
  EXPECT_DOUBLE_EQ(entries[0].bstar, -0.18784e-3);
  EXPECT_EQ(entries[0].elementSetNumber, 0);
  EXPECT_EQ(entries[0].revolutionNumber, 0);
  const auto blank = ParseTle(Changed(kLine1, 10, "        ") + "\n" + kLine2);
  ASSERT_EQ(Parsed(blank).size(), 1u);
  EXPECT_EQ(Parsed(blank)[0].designator, "");
}

TEST(ParseTleTest, TakesTheEpochYearAsTheCataloguesCountIt) {
  struct Epoch {
    const char* field;
    const char* utc;
    double fraction;  // of a second after utc
  };
  for (const Epoch& epoch : {Epoch{"57001.00000000", "1957-01-01 00:00:00", 0},
                             Epoch{"99365.50000000", "1999-12-31 12:00:00", 0},
                             Epoch{"00001.00000000", "2000-01-01 00:00:00", 0},
                             Epoch{"56366.75000000", "2056-12-31 18:00:00", 0},
                             Epoch{"24366.99999999", "2024-12-31 23:59:59", 0.999136},
                             Epoch{"26073.43125000", "2026-03-14 10:21:00", 0},
                             Epoch{"26001.00000001", "2026-01-01 00:00:00", 0.000864}}) {
    const auto result = ParseTle(Changed(kLine1, 19, epoch.field) + "\n" + kLine2 + "\n");
    const auto& entries = Parsed(result);
    ASSERT_EQ(entries.size(), 1u) << epoch.field;
    EXPECT_NEAR(entries[0].epoch, Utc(epoch.utc) + epoch.fraction, 1e-6) << epoch.field;
  }
}

TEST(ParseTleTest, ReadsAlphaFiveCatalogueNumbers) {
  for (const auto& [field, number] : std::initializer_list<std::pair<const char*, std::int64_t>>{
           {"A0001", 100001}, {"H9999", 179999}, {"J0000", 180000}, {"Z9999", 339999}}) {
    const auto result =
        ParseTle(Changed(kLine1, 3, field) + "\n" + Changed(kLine2, 3, field) + "\n");
    const auto& entries = Parsed(result);
    ASSERT_EQ(entries.size(), 1u) << field;
    EXPECT_EQ(entries[0].catalogueNumber, number) << field;
  }
}

struct HostileCase {
  const char* what;
  std::string text;
  TleProblem problem;
};

std::vector<HostileCase> HostileCases() {
  const std::string name = std::string(kName) + "\n";
  const std::string line1 = std::string(kLine1) + "\n";
  const std::string line2 = std::string(kLine2) + "\n";
  const auto first = [&](std::size_t column, std::string_view text) {
    return name + Changed(kLine1, column, text) + "\n" + line2;
  };
  const auto second = [&](std::size_t column, std::string_view text) {
    return name + line1 + Changed(kLine2, column, text) + "\n";
  };
  std::string wrongSum = kLine1;
  wrongSum.back() = '7';
  std::string noSum = kLine2;
  noSum.back() = 'X';
  return {
      {"WrongChecksum",
       name + wrongSum + "\n" + line2,
       {2, "the checksum is 8 but column 69 holds 7"}},
      {"NoChecksum",
       name + line1 + noSum + "\n",
       {3, "column 69 holds \"X\", not the checksum digit"}},
      {"ShortLine",
       name + std::string(kLine1).substr(0, 68) + "\n" + line2,
       {2, "a TLE line has 69 columns; this one has 68"}},
      {"LongLine",
       name + line1 + kLine2 + "7\n",
       {3, "a TLE line has 69 columns; this one has 70"}},
      {"OtherSatelliteOnLine2",
       second(3, "99998"),
       {3, "the catalogue number 99998 differs from 99999 of line 1"}},
      {"BadCatalogueNumber",
       first(3, "9999X"),
       {2,
        "the catalogue number in columns 3-7, \"9999X\", is not a catalogue number (5 digits, "
        "or a letter and 4)"}},
      {"AlphaFiveWithoutI",
       name + Changed(kLine1, 3, "I0001") + "\n" + Changed(kLine2, 3, "I0001") + "\n",
       {2,
        "the catalogue number in columns 3-7, \"I0001\", is not a catalogue number (5 digits, "
        "or a letter and 4)"}},
      {"ShiftedField", first(9, "X"), {2, "column 9 should be blank; it holds \"X\""}},
      {"EpochYear",
       first(19, "2X"),
       {2, "the epoch year in columns 19-20, \"2X\", is not two digits"}},
      {"EpochDayAfterTheYear",
       first(21, "366.50000000"),
       {2,
        "the epoch day in columns 21-32, \"366.50000000\", is not a day of 2026 and its "
        "fraction, from 1 to under 366"}},
      {"EpochDayZero",
       first(21, "000.50000000"),
       {2,
        "the epoch day in columns 21-32, \"000.50000000\", is not a day of 2026 and its "
        "fraction, from 1 to under 366"}},
      {"EpochDayNoNumber",
       first(21, "070.3681734x"),
       {2,
        "the epoch day in columns 21-32, \"070.3681734x\", is not a day of 2026 and its "
        "fraction, from 1 to under 366"}},
      {"MeanMotionDerivative",
       first(34, " .0000156x"),
       {2,
        "the first derivative of the mean motion in columns 34-43, \" .0000156x\", is not a "
        "number from -1 to 1, such as \" .00001234\""}},
      {"ExponentField",
       first(45, " 00000x0"),
       {2,
        "the second derivative of the mean motion in columns 45-52, \" 00000x0\", is not a "
        "mantissa and exponent with an implied decimal point, such as \" 28098-4\""}},
      {"Bstar",
       first(54, " 2157A-3"),
       {2,
        "the drag term (BSTAR) in columns 54-61, \" 2157A-3\", is not a mantissa and exponent "
        "with an implied decimal point, such as \" 28098-4\""}},
      {"EphemerisType",
       first(63, "x"),
       {2, "the ephemeris type in column 63, \"x\", is not a digit"}},
      {"ElementSetNumber",
       first(65, " 9x9"),
       {2, "the element set number in columns 65-68, \" 9x9\", is not a whole number"}},
      {"InclinationOver180",
       second(9, "180.5000"),
       {3,
        "the inclination in columns 9-16, \"180.5000\", is not a number of degrees from 0 to "
        "180"}},
      {"NegativeInclination",
       second(9, "-97.4012"),
       {3,
        "the inclination in columns 9-16, \"-97.4012\", is not a number of degrees from 0 to "
        "180"}},
      {"NodeOver360",
       second(18, "360.1000"),
       {3,
        "the right ascension of the ascending node in columns 18-25, \"360.1000\", is not a "
        "number of degrees from 0 to 360"}},
      {"EccentricityWithPoint",
       second(27, ".011427"),
       {3,
        "the eccentricity in columns 27-33, \".011427\", is not 7 digits after an implied "
        "decimal point"}},
      {"ArgumentOfPerigee",
       second(35, " 95.32.4"),
       {3,
        "the argument of perigee in columns 35-42, \" 95.32.4\", is not a number of degrees "
        "from 0 to 360"}},
      {"MeanAnomaly",
       second(44, "     inf"),
       {3,
        "the mean anomaly in columns 44-51, \"     inf\", is not a number of degrees from 0 "
        "to 360"}},
      {"NoMeanMotion",
       second(53, "00.00000000"),
       {3,
        "the mean motion in columns 53-63, \"00.00000000\", is not a number of revolutions "
        "per day above 0"}},
      {"MeanMotionWithExponent",
       second(53, "1.52194e+01"),
       {3,
        "the mean motion in columns 53-63, \"1.52194e+01\", is not a number of revolutions "
        "per day above 0"}},
      {"RevolutionNumber",
       second(64, "30-40"),
       {3, "the revolution number in columns 64-68, \"30-40\", is not a whole number"}},
      {"Line2First", line2 + line1, {1, "a line 2 without its line 1 before it"}},
      {"Line1Twice",
       line1 + line1 + line2,
       {2, "line 2 of the element set begun on line 1 is missing"}},
      {"NameAfterLine1",
       line1 + name + line2,
       {2, "line 2 of the element set begun on line 1 is missing"}},
      {"TwoNames",
       name + name + line1 + line2,
       {2, "line 1 of the element set named on line 1 is missing"}},
      {"EndsAfterLine1", name + line1, {2, "the file ends before line 2 of this element set"}},
      {"EndsAfterName",
       line1 + line2 + "\n" + name,
       {4, "the file ends before the element set of this name line"}},
      {"LongText",
       std::string(70, 'x') + "\n" + line1 + line2,
       {1, "neither a name (at most 69 characters) nor a line of an element set"}},
      {"Binary",
       name + std::string("\x00\x01\x02", 3) + line1,
       {2, "not a line of text: byte 0x00 in column 1"}},
      {"Escape",
       name + "1 99999U\x1B[2J" + line2,
       {2, "not a line of text: byte 0x1B in column 9"}},
      {"TooLarge",
       std::string(kTleFileMostBytes + 1, '\n'),
       {0, "the file is larger than 16 MiB, more than any catalogue of element sets"}},
  };
}

class HostileTleTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTleTest, IsRefusedAtItsLineWithTheReason) {
  const auto result = ParseTle(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<TleProblem>(result));
  EXPECT_EQ(std::get<TleProblem>(result), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileTleTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(TleProblemTextTest, NamesTheLineUnlessTheWholeFileIsMeant) {
  EXPECT_EQ(TleProblemText({3, "the checksum is 8 but column 69 holds 7"}),
            "line 3: the checksum is 8 but column 69 holds 7");
  EXPECT_EQ(TleProblemText({0, "the file is larger"}), "the file is larger");
}

std::vector<TwoLineElements> Entries(std::initializer_list<std::pair<std::int64_t, double>> sets) {
  std::vector<TwoLineElements> entries;
  for (const auto& [number, epoch] : sets) {
    TwoLineElements elements;
    elements.catalogueNumber = number;
    elements.epoch = epoch;
    entries.push_back(elements);
  }
  return entries;
}

TEST(ChooseElementsTest, TakesTheSatelliteOfTheNoradNumberAtItsLatestEpoch) {
  const auto entries = Entries({{25544, 10}, {99999, 30}, {99999, 50}, {99999, 40}, {43017, 60}});
  const auto chosen = ChooseElements(entries, 99999);
  ASSERT_TRUE(std::holds_alternative<TwoLineElements>(chosen));
  EXPECT_EQ(std::get<TwoLineElements>(chosen).epoch, 50);
}

TEST(ChooseElementsTest, TakesTheOnlySatelliteWithoutANoradNumber) {
  const auto chosen = ChooseElements(Entries({{99999, 30}, {99999, 20}}), std::nullopt);
  ASSERT_TRUE(std::holds_alternative<TwoLineElements>(chosen));
  EXPECT_EQ(std::get<TwoLineElements>(chosen).epoch, 30);
}

TEST(ChooseElementsTest, SaysWhyNoneCanBeChosen) {
  const auto message = [](const std::vector<TwoLineElements>& entries,
                          std::optional<std::int64_t> norad) {
    const auto chosen = ChooseElements(entries, norad);
    return std::holds_alternative<std::string>(chosen) ? std::get<std::string>(chosen) : "";
  };
  EXPECT_EQ(message({}, 99999), "the file holds no element set");
  EXPECT_EQ(message(Entries({{25544, 1}, {43017, 2}}), 99999),
            "the file holds no element set of NORAD 99999 (it holds 25544, 43017)");
  EXPECT_EQ(message(Entries({{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {1, 2}}), 9),
            "the file holds no element set of NORAD 9 (it holds 1, 2, 3, 4, 5 and 2 more)");
  EXPECT_EQ(message(Entries({{25544, 1}, {43017, 2}, {25544, 3}}), std::nullopt),
            "the file holds the element sets of 2 satellites (25544, 43017): set NORAD to choose "
            "one");
}

TEST(SatelliteLabelTest, NamesTheSatelliteAndItsNumber) {
  TwoLineElements elements;
  elements.catalogueNumber = 99999;
  EXPECT_EQ(SatelliteLabel(elements), "NORAD 99999");
  elements.name = "MORVIK-1";
  EXPECT_EQ(SatelliteLabel(elements), "MORVIK-1 (NORAD 99999)");
}

TEST(ElementsAgeTest, CountsDaysFromTheEpoch) {
  const auto result = ParseTle(Sample());
  const TwoLineElements& e = Parsed(result).at(0);
  // 10:21 on 14 March is day 73.43125, midnight of 1 March day 60.
  EXPECT_NEAR(ElementsAgeDays(e, Utc("2026-03-14 10:21:00")), 73.43125 - 70.36817342, 1e-9);
  EXPECT_NEAR(ElementsAgeDays(e, Utc("2026-03-01 00:00:00")), 60 - 70.36817342, 1e-9);
}

}  // namespace
}  // namespace morvik::testing
