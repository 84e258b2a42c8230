#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/ValueFormat.h"
#include "core/ValueParse.h"

namespace {

// Every function of the value texts, checked in the C locale and again under
// a locale whose decimal separator is a comma: the texts must not change.
class ValueTextLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string name = GetParam();
    if (name == "C") {
      QLocale::setDefault(QLocale::c());
    } else {
      QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
      // The C library locale is switched too when the system has it.
      std::setlocale(LC_ALL, "de_DE.UTF-8");
      ASSERT_EQ(QLocale().decimalPoint(), QLatin1Char(','));
    }
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
};

struct FormatCase {
  const char* what;
  std::function<QString()> format;
  const char* expected;
};

QString SlewRate(double value) {
  char buffer[32];
  FormatSlewRate(value, buffer, sizeof buffer);
  return QString::fromLatin1(buffer);
}

QString VoltageValue(qint64 value) {
  const QString unit = FormatVoltageValue(&value);
  return QString::number(value) + QLatin1Char(' ') + unit;
}

QString CurrentValue(qint64 value) {
  const QString unit = FormatCurrentValue(&value);
  return QString::number(value) + QLatin1Char(' ') + unit;
}

const FormatCase kFormatCases[] = {
    // time
    {"1500 ps, 3 decimals", [] { return FormatTimeValue(1500, 3, false); }, "1.500ns"},
    {"1500 ps, 3 decimals, trimmed", [] { return FormatTimeValue(1500, 3, true); }, "1.5ns"},
    {"carry into the integer part", [] { return FormatTimeValue(1999999, 3, false); }, "2.000us"},
    {"carry, trimmed keeps one digit", [] { return FormatTimeValue(1999999, 3, true); }, "2.0us"},
    {"integral value", [] { return FormatTimeValue(2000, 3, false); }, "2ns"},
    {"0 decimals, fraction below half", [] { return FormatTimeValue(1200, 0, false); }, "1.0ns"},
    {"0 decimals, fraction rounds up", [] { return FormatTimeValue(1700, 0, false); }, "2.0ns"},
    {"unit chosen before rounding", [] { return FormatTimeValue(999999.6, 3, false); }, "1000.000ns"},
    {"negative carry", [] { return FormatTimeValue(-1999.6, 3, false); }, "-2.000ns"},
    {"negative below one", [] { return FormatTimeValue(-0.25, 2, false); }, "-0.25ps"},
    {"negative integral", [] { return FormatTimeValue(-500, 3, false); }, "-500ps"},
    {"zero", [] { return FormatTimeValue(0, 3, false); }, "0ps"},
    {"seconds are the last unit", [] { return FormatTimeValue(5e15, 1, false); }, "5000s"},
    {"short form", [] { return FormatTimeValueShort(1500, 3, false); }, "1.500 ns"},
    {"short form, integral", [] { return FormatTimeValueShort(2000, 3, true); }, "2 ns"},
    {"ps with unit", [] { return FormatPsValue(123456789012LL, true); }, "123456789012 ps"},
    {"ps without unit", [] { return FormatPsValue(-5, false); }, "-5"},
    {"time stamp seconds", [] { return FormatTimeStampSeconds(1500000000000LL, true); }, "1.500000000000 S"},
    {"time stamp seconds, bare", [] { return FormatTimeStampSeconds(1, false); }, "0.000000000001"},
    {"unit name 4", [] { return TimeUnitName(4); }, "s"},
    {"unit name 0", [] { return TimeUnitName(0); }, "ps"},
    {"unit name out of range", [] { return TimeUnitName(5); }, ""},
    // frequency and bit rate
    {"frequency below 0.1", [] { return FormatFrequency(0.05, 3); }, "< 0.1Hz"},
    {"frequency 1000", [] { return FormatFrequency(1000, 3); }, "1KHz"},
    {"frequency 2.5e9, 1 decimal", [] { return FormatFrequency(2.5e9, 1); }, "2.5GHz"},
    {"frequency beyond GHz", [] { return FormatFrequency(5e12, 3); }, "5000GHz"},
    {"frequency 0 decimals cuts", [] { return FormatFrequency(1900, 0); }, "1KHz"},
    {"frequency 1.25 MHz, no trimming", [] { return FormatFrequency(1.25e6, 3); }, "1.250MHz"},
    {"frequency rounds up to the next integer", [] { return FormatFrequency(1.9996e6, 3); }, "2MHz"},
    {"bit rate rounds up", [] { return FormatBitRate(1.9996e6, 3); }, "2Mbps"},
    {"bit rate below 0.1", [] { return FormatBitRate(0, 3); }, "< 0.1bps"},
    {"bit rate 115200", [] { return FormatBitRate(115200, 1); }, "115.2Kbps"},
    // sizes and percent
    {"byte size 1536", [] { return FormatByteSize(1536); }, "1.5KB"},
    {"byte size 512", [] { return FormatByteSize(512); }, "512B"},
    {"byte size negative", [] { return FormatByteSize(-2048); }, "-2KB"},
    {"byte size 1023", [] { return FormatByteSize(1023); }, "1023B"},
    {"byte size 0", [] { return FormatByteSize(0); }, "0B"},
    {"size Mbit", [] { return FormatSizeMbit(1048576); }, "1Mb"},
    {"size MByte", [] { return FormatSizeMByte(1572864); }, "1.5MB"},
    {"percent half", [] { return FormatPercent(0.5); }, "50.0%"},
    {"percent 0.123", [] { return FormatPercent(0.123); }, "12.3%"},
    {"percent tiny", [] { return FormatPercent(0.00001); }, "0.001%"},
    {"percent zero", [] { return FormatPercent(0); }, "0.0%"},
    // electrical
    {"voltage 1.25 V", [] { return FormatVoltageScaled(1250000, 0); }, "1.25V"},
    {"voltage rounded to mV", [] { return FormatVoltageScaled(1234567, 1000); }, "1.235V"},
    {"voltage without step", [] { return FormatVoltageScaled(999, 0); }, "999uV"},
    {"voltage negative rounds away from zero", [] { return FormatVoltageScaled(-1500, 1000); }, "-2mV"},
    {"current", [] { return FormatCurrent(2500, 0); }, "2.5mA"},
    {"current rounded", [] { return FormatCurrent(1499, 1000); }, "1mA"},
    {"voltage value scaled down", [] { return VoltageValue(1999999); }, "1 V"},
    {"voltage value small", [] { return VoltageValue(999); }, "999 uV"},
    {"current value", [] { return CurrentValue(-25000); }, "-25 mA"},
    {"slew rate in V/us", [] { return SlewRate(1500); }, "1.500V/us"},
    {"slew rate in mV/us", [] { return SlewRate(250); }, "250mV/us"},
    {"slew rate decimals cut, not rounded", [] { return SlewRate(12.3456); }, "12.345mV/us"},
    {"slew rate decimal exact in text", [] { return SlewRate(1001); }, "1.001V/us"},
    {"slew rate keeps sign below one", [] { return SlewRate(-0.5); }, "-0.500mV/us"},
    // digital values and channels
    {"hex 12 bits", [] { return BitsToHexString(0xABC, 12); }, "ABC"},
    {"hex 16 bits zero-filled", [] { return BitsToHexString(0xABC, 16); }, "0ABC"},
    {"hex 10 bits shows three digits", [] { return BitsToHexString(0xABC, 10); }, "ABC"},
    {"hex only the low digits", [] { return BitsToHexString(0x12345, 8); }, "45"},
    {"hex no bits", [] { return BitsToHexString(0xABC, 0); }, ""},
    {"hex 64 bits", [] { return BitsToHexString(~0ULL, 64); }, "FFFFFFFFFFFFFFFF"},
    {"hex with h", [] { return FormatBitsAsHex(0x5, 8); }, "05h"},
    {"char hex", [] { return FormatCharValue(0, 0x1F, 0, 12); }, "01F"},
    {"char decimal", [] { return FormatCharValue(0, 42, 1, 16); }, "42"},
    {"char octal", [] { return FormatCharValue(0, 8, 2, 8); }, "10"},
    {"char binary", [] { return FormatCharValue(0, 5, 3, 8); }, "00000101"},
    {"char gray code", [] { return FormatCharValue(1, 6, 3, 4); }, "0101"},
    {"char letter", [] { return FormatCharValue(0, 65, 4, 8); }, "'A'"},
    {"char line feed", [] { return FormatCharValue(0, 10, 4, 8); }, "<LF>"},
    {"char high bit", [] { return FormatCharValue(0, 0x80, 4, 8); }, "<80h>"},
    {"char high bit lower case", [] { return FormatCharValue(0, 0xAB, 4, 8); }, "<abh>"},
    {"char space", [] { return FormatCharValue(0, 32, 4, 8); }, "<Space>"},
    {"char quote", [] { return FormatCharValue(0, 39, 4, 8); }, "'''"},
    {"char delete", [] { return FormatCharValue(0, 127, 4, 8); }, "<DEL>"},
    {"char unknown kind", [] { return FormatCharValue(0, 65, 5, 8); }, ""},
    {"channel 0", [] { return DsoChannelName(0, false, 0); }, "A0"},
    {"channel 37", [] { return DsoChannelName(37, false, 0); }, "B5"},
    {"channel 0 pod B", [] { return DsoChannelName(0, true, 0); }, "B0"},
    {"channel -4 pod B", [] { return DsoChannelName(-4, true, 0); }, "A28"},
    {"channel of second device", [] { return DsoChannelName(70, false, 64); }, "A6'"},
    {"external scope channel", [] { return DsoChannelName(4096, false, 0); }, "EXT DSO CH1"},
    {"stacked scope channel", [] { return DsoChannelName(8192, false, 0); }, "DSO CH0"},
    {"label of LA channel", [] { return DsoChannelLabels(17); }, "17"},
    {"label of external channel", [] { return DsoChannelLabels(4097); }, "EXT DSO CH2"},
    {"label of stacked channel", [] { return DsoChannelLabels(8192); }, "DSO CH1"},
};

TEST_P(ValueTextLocale, FormatsEveryQuantityTheSameWay) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(c.format().toStdString(), c.expected) << c.what;
  }
}

struct ParseCase {
  const char* text;
  bool ok;
  double ps;
};

TEST_P(ValueTextLocale, ParsesTimeTexts) {
  const ParseCase cases[] = {
      {"5 ms", true, 5e9}, {"1.5 US", true, 1.5e6}, {"200", true, 200},   {"  3   ns ", true, 3000},
      {"2s", true, 2e12},  {"abc", false, 0},       {"1,5 us", false, 0}, {"", false, 0},
      {"-4ps", true, -4},  {"1e3 ns", true, 1e6},
  };
  for (const ParseCase& c : cases) {
    double ps = -1;
    EXPECT_EQ(ParseTimeText(QString::fromLatin1(c.text), &ps), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(ps, c.ps) << c.text;
    }
  }
}

TEST_P(ValueTextLocale, ParsesScaledAndSizeTexts) {
  const struct {
    const char* text;
    qint64 scaled;
    qint64 bits;
  } cases[] = {
      {"2.5m", 2500000, 0},
      {"3 k", 3000, 0},
      {"1.5G", 1500000000, 0},
      {"42", 42, 0},
      {"2KB", 2000, 16000},
      {"2Kb", 2000, 2000},
      {"3MB", 3000000, 24000000},
      {"1GB", 1000000000, 8000000000LL},
      {"7B", 7, 0},
      {"7b", 7, 0},
      {"x", 0, 0},
      {"  -2.9", -2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseScaledNumber(QString::fromLatin1(c.text)), c.scaled) << c.text;
    EXPECT_EQ(ParseIntegerText(QString::fromLatin1(c.text)), c.bits) << c.text;
  }
  EXPECT_DOUBLE_EQ(ParseLeadingNumber("2.5V"), 2.5);
  EXPECT_DOUBLE_EQ(ParseLeadingNumber(" +1e2x"), 100);
  EXPECT_DOUBLE_EQ(ParseLeadingNumber("V"), 0);
  // Out of the double's range: infinity on overflow and zero on underflow.
  EXPECT_EQ(ParseLeadingNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(ParseLeadingNumber("-1e999V"), -HUGE_VAL);
  EXPECT_EQ(ParseLeadingNumber(QByteArray(400, '9')), HUGE_VAL);
  EXPECT_EQ(ParseLeadingNumber("1e-999"), 0);
  EXPECT_EQ(ParseLeadingNumber("0.0000e-999"), 0);
  EXPECT_TRUE(std::isnan(ParseLeadingNumber("nanV")));
}

INSTANTIATE_TEST_SUITE_P(Locales, ValueTextLocale, ::testing::Values("C", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "C" ? std::string("C") : std::string("German");
                         });

TEST(ParseUnitValue, TriesSuffixesInTableOrderWithTheGivenCase) {
  const char* const suffixes[] = {"mV", "V"};
  const double multipliers[] = {1e3, 1e6};
  double value = 0;
  EXPECT_TRUE(ParseUnitValue("2 mV", &value, suffixes, multipliers, 2, Qt::CaseSensitive));
  EXPECT_DOUBLE_EQ(value, 2e3);
  EXPECT_TRUE(ParseUnitValue("2 V", &value, suffixes, multipliers, 2, Qt::CaseSensitive));
  EXPECT_DOUBLE_EQ(value, 2e6);
  // Case-sensitive: "v" is no suffix, and "2 v" is no number.
  EXPECT_FALSE(ParseUnitValue("2 v", &value, suffixes, multipliers, 2, Qt::CaseSensitive));
  EXPECT_TRUE(ParseUnitValue("2 v", &value, suffixes, multipliers, 2, Qt::CaseInsensitive));
  EXPECT_DOUBLE_EQ(value, 2e6);
}

TEST(ValueTexts, AbsurdInputsGiveTextsNotUndefinedBehaviour) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatTimeValue(nan, 3, false), "nanps");
  EXPECT_EQ(FormatTimeValue(-inf, 3, false), "-infs");
  EXPECT_FALSE(FormatTimeValue(1e40, 3, false).isEmpty());
  EXPECT_EQ(FormatFrequency(inf, 3), "infGHz");
  EXPECT_FALSE(FormatFrequency(1.5e30, 40).isEmpty());
  EXPECT_FALSE(FormatVoltageScaled(1e30, 1000).isEmpty());
  EXPECT_FALSE(FormatCurrent(-1e30, 1000).isEmpty());
  char buffer[32];
  FormatSlewRate(1e30, buffer, sizeof buffer);
  FormatSlewRate(250, buffer, 4);  // cut to the buffer, still terminated
  EXPECT_STREQ(buffer, "250");
  EXPECT_EQ(ParseScaledNumber("1e30G"), std::numeric_limits<qint64>::max());
  EXPECT_EQ(ParseScaledNumber("-1e30"), std::numeric_limits<qint64>::min());
  EXPECT_EQ(ParseIntegerText("9e18GB"), std::numeric_limits<qint64>::max());
}

TEST(FindFirstOfChars, FindsTheFirstListedCharacterFromStart) {
  EXPECT_EQ(FindFirstOfChars("a,b;c", ",;", 0), 1);
  EXPECT_EQ(FindFirstOfChars("a,b;c", ",;", 2), 3);
  EXPECT_EQ(FindFirstOfChars("a,b;c", ",;", 4), -1);
  EXPECT_EQ(FindFirstOfChars("abc", "", 0), -1);
  EXPECT_EQ(FindFirstOfChars("abc", "c", -3), 2);
}

}  // namespace
