#include "trigger/json/JsonSchemaTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "trigger/json/JsonImportText.h"
#include "trigger/json/JsonParser.h"

const JsonSchemaTable::Entry JsonSchemaTable::kStandard[JsonSchemaTable::kStandardCount] = {
    {1, "Electrical Validation"}, {2, "Power Sequence"}, {3, "Trigger"}, {3, "PX Trigger"},
    {4, "Analog Measurement"},
};

void JsonSchemaTable::Init(const Entry* entries, int count) {
  m_entries = entries;
  m_count = entries ? count : 0;
}

void JsonSchemaTable::InitStandard() { Init(kStandard, int(sizeof kStandard / sizeof kStandard[0])); }

int JsonSchemaTable::IdOf(const char* name) const {
  if (!name) return 0;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].name && std::strcmp(m_entries[i].name, name) == 0) return m_entries[i].id;
  return 0;
}

const char* JsonSchemaTable::NameOf(int id) const {
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].id == id) return m_entries[i].name;
  return "Unknown";
}

int JsonSchemaTable::ReadImportSchema(const char* text, size_t length, char* nameOut, size_t nameSize) const {
  if (!text || length == 0) return 0;
  const JsonImportText t = PrepareJsonImportText(text, length);
  rapidjson::Document doc;
  if (!ParseJsonLenient(doc, t.text, t.length)) return 0;
  const rapidjson::Value* schema = JsonParser::FindMember(&doc, "importSchema");
  if (!schema || !schema->IsString() || !nameOut || nameSize == 0) return 0;
  const std::string name(schema->GetString(), schema->GetStringLength());
  // The remote caller's buffer holds 260 bytes; a longer name is cut.
  const size_t n = std::min(name.size(), nameSize - 1);
  std::memcpy(nameOut, name.data(), n);
  nameOut[n] = '\0';
  return IdOf(name.c_str());
}
