#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace std::string_literals;

#include "trigger/json/JsonImportText.h"
#include "trigger/json/JsonParser.h"
#include "trigger/json/JsonSchemaTable.h"

namespace {

int SchemaOf(const std::string& text, std::string* name = nullptr) {
  JsonSchemaTable table;
  table.InitStandard();
  char buffer[JsonSchemaTable::kNameBufferSize];
  std::strcpy(buffer, "untouched");
  const int id = table.ReadImportSchema(text.data(), text.size(), buffer);
  if (name) *name = buffer;
  return id;
}

rapidjson::Document Parse(const char* text) {
  rapidjson::Document d;
  EXPECT_TRUE(ParseJsonLenient(d, text, std::strlen(text))) << text;
  return d;
}

}  // namespace

TEST(JsonSchemaTable, NamesAndIds) {
  JsonSchemaTable table;
  EXPECT_EQ(table.IdOf("Trigger"), 0);
  EXPECT_STREQ(table.NameOf(3), "Unknown");
  table.InitStandard();
  EXPECT_EQ(table.IdOf("PX Trigger"), 3);
  EXPECT_EQ(table.IdOf("trigger"), 0);
  EXPECT_STREQ(table.NameOf(3), "Trigger");
  EXPECT_STREQ(table.NameOf(7), "Unknown");
  EXPECT_EQ(table.IdOf(nullptr), 0);
}

TEST(JsonSchemaTable, ReadsTheImportSchemaOfADocument) {
  struct Case {
    std::string text;
    int id;
    const char* name;
  } cases[] = {
      {R"({"importSchema": "PX Trigger"})", 3, "PX Trigger"},
      {R"({"importSchema": "Unknown"})", 0, "Unknown"},
      {"\xEF\xBB\xBF{\"importSchema\": \"Trigger\"}\r\n" + std::string(2, '\0'), 3, "Trigger"},
      {R"({"importSchema": "Power Sequence"} {"importSchema": "Trigger"})", 2, "Power Sequence"},
      {R"({"importSchema": 3})", 0, "untouched"},
      {R"([{"importSchema": "Trigger"}])", 0, "untouched"},
      {R"({"importSchema": "Trigger", "importSchema": "Power Sequence"})", 3, "Trigger"},
      {R"({"importSchema": "Trigger")", 0, "untouched"},
      {"", 0, "untouched"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(SchemaOf(c.text, &name), c.id) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
}

TEST(JsonSchemaTable, ALongNameIsCutToTheBuffer) {
  const std::string longName(1000, 'A');
  std::string name;
  EXPECT_EQ(SchemaOf("{\"importSchema\": \"" + longName + "\"}", &name), 0);
  EXPECT_EQ(name, std::string(JsonSchemaTable::kNameBufferSize - 1, 'A'));
}

TEST(JsonImportText, PreparationSkipsTheMarkAndCutsTrailingBlanks) {
  const std::string text = "\xEF\xBB\xBF{}\x01\t\n\r \0"s;
  const JsonImportText t = PrepareJsonImportText(text.data(), text.size());
  EXPECT_EQ(std::string(t.text, t.length), "{}\x01");
  const JsonImportText bare = PrepareJsonImportText("\xEF\xBB", 2);
  EXPECT_EQ(bare.length, 2u);
}

TEST(JsonParser, TypedReadersTellMissingFromWrongType) {
  const rapidjson::Document d = Parse(
      R"({"b": true, "n": -1, "r": 1.5, "big": 18446744073709551615, "s": "x", "e": "two", "two": 2.0,
          "dup": 1, "dup": 2})");
  bool b = false;
  EXPECT_TRUE(JsonParser::GetBool(&d, "b", &b, true));
  EXPECT_TRUE(b);
  b = false;
  EXPECT_TRUE(JsonParser::GetBool(&d, "missing", &b, false));
  EXPECT_FALSE(JsonParser::GetBool(&d, "missing", &b, true));
  EXPECT_FALSE(JsonParser::GetBool(&d, "n", &b, false));
  EXPECT_FALSE(b);
  unsigned u = 7;
  EXPECT_TRUE(JsonParser::GetUInt(&d, "n", &u, true));
  EXPECT_EQ(u, 4294967295u);
  u = 7;
  EXPECT_FALSE(JsonParser::GetUInt(&d, "r", &u, true));
  EXPECT_EQ(u, 7u);
  EXPECT_TRUE(JsonParser::GetUInt(&d, "big", &u, true));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_TRUE(JsonParser::GetUInt(&d, "dup", &u, true));
  EXPECT_EQ(u, 1u);
  double v = 0;
  EXPECT_TRUE(JsonParser::GetDouble(&d, "big", &v, true));
  EXPECT_EQ(v, 1.8446744073709552e19);
  EXPECT_TRUE(JsonParser::GetDouble(&d, "n", &v, true));
  EXPECT_EQ(v, -1.0);
  EXPECT_FALSE(JsonParser::GetDouble(&d, "s", &v, true));
  std::string s;
  EXPECT_TRUE(JsonParser::GetString(&d, "s", &s, true));
  EXPECT_EQ(s, "x");
  EXPECT_FALSE(JsonParser::GetString(&d, "b", &s, true));
  const JsonParser::EnumTable table{{"one", 1}, {"two", 2}};
  int e = 0;
  EXPECT_TRUE(JsonParser::GetEnum(&d, "e", &e, table, true));
  EXPECT_EQ(e, 2);
  EXPECT_FALSE(JsonParser::GetEnum(&d, "s", &e, table, true));
  EXPECT_FALSE(JsonParser::GetEnum(&d, "b", &e, table, true));
  EXPECT_EQ(e, 2);
  // Not an object: no member, whatever required says.
  const rapidjson::Document array = Parse("[1]");
  EXPECT_FALSE(JsonParser::GetBool(&array, "b", &b, false));
  EXPECT_FALSE(JsonParser::GetBool(nullptr, "b", &b, false));
  EXPECT_TRUE(JsonParser::GetBool(&d, nullptr, &b, false));
}

TEST(JsonParser, DefaultingReaders) {
  const rapidjson::Document d = Parse(R"({"t": true, "two": 2.0, "s": "2", "i": -5, "big": 4294967298})");
  EXPECT_TRUE(JsonGetBoolOr(&d, "t", false));
  EXPECT_TRUE(JsonGetBoolOr(&d, "two", true));
  EXPECT_FALSE(JsonGetBoolOr(nullptr, "t", false));
  EXPECT_EQ(JsonGetIntOr(&d, "two", 9), 0);
  EXPECT_EQ(JsonGetIntOr(&d, "s", 9), 9);
  EXPECT_EQ(JsonGetIntOr(&d, "i", 9), -5);
  EXPECT_EQ(JsonGetIntOr(&d, "big", 9), 2);
  EXPECT_EQ(JsonGetIntOr(&d, "none", 9), 9);
}
