#include "trigger/json/TriggerJsonImport.h"

#include <cctype>
#include <cstring>
#include <string>

#include "trigger/json/JsonI3CTrigger.h"
#include "trigger/json/JsonImportText.h"
#include "trigger/json/JsonParser.h"

namespace {

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  size_t e = s.size();
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

size_t TextLength(const char* text, int length) { return length > 0 ? size_t(length) : std::strlen(text); }

void SetError(QString* error, const QString& message) {
  if (error) *error = message;
}

}  // namespace

bool IsTriggerSchemaName(const char* name) {
  return name && (std::strcmp(name, "Trigger") == 0 || std::strcmp(name, "PX Trigger") == 0);
}

bool ParseHexBytePattern(const char* text, uint8_t* values, uint8_t* masks, int count) {
  if (!text || !values || !masks || count <= 0) return false;
  std::string s = Trimmed(text);
  if (!s.empty() && (s.back() == 'h' || s.back() == 'H')) s.pop_back();
  if (s.size() != size_t(2 * count)) return false;
  for (int k = 0; k < count; ++k) {
    uint8_t v = 0;
    uint8_t m = 0;
    for (int n = 0; n < 2; ++n) {
      const char c = s[size_t(2 * k + n)];
      const int shift = n == 0 ? 4 : 0;
      if (c == 'x' || c == 'X') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      v = uint8_t(v | digit << shift);
      m = uint8_t(m | 0x0F << shift);
    }
    values[k] = v;
    masks[k] = m;
  }
  return true;
}

bool ParseAckBit(const char* text, uint8_t* value, uint8_t* care) {
  const std::string s = Lower(Trimmed(text));
  if (s.empty() || s == "x" || s == "xx") {
    *value = 0;
    *care = 0;
  } else if (s == "ack" || s == "a" || s == "0") {
    *value = 0;
    *care = 1;
  } else if (s == "nack" || s == "n" || s == "1") {
    *value = 1;
    *care = 1;
  } else {
    return false;
  }
  return true;
}

bool ParseReadWriteBit(const char* text, uint8_t* value, uint8_t* care) {
  const std::string s = Lower(Trimmed(text));
  if (s.empty() || s == "x" || s == "xx") {
    *value = 0;
    *care = 0;
  } else if (s == "r" || s == "read" || s == "1") {
    *value = 1;
    *care = 1;
  } else if (s == "w" || s == "write" || s == "0") {
    *value = 0;
    *care = 1;
  } else {
    return false;
  }
  return true;
}

void SetBitPair(int bit, int value, int care, uint8_t* values, uint8_t* cares) {
  if (bit < 0 || bit > 7) return;
  const uint8_t b = uint8_t(1u << bit);
  *values = uint8_t((*values & ~b) | ((value & 1) ? b : 0));
  *cares = uint8_t((*cares & ~b) | ((care & 1) ? b : 0));
}

bool ValidateTriggerImport(const char* text, QString* error, int length) {
  if (!text) {
    SetError(error, "null payload");
    return false;
  }
  const JsonImportText t = PrepareJsonImportText(text, TextLength(text, length));
  rapidjson::Document doc;
  if (!ParseJsonLenient(doc, t.text, t.length)) {
    SetError(error, "invalid JSON");
    return false;
  }
  const rapidjson::Value* schema = JsonParser::FindMember(&doc, "importSchema");
  if (!doc.IsObject() || !schema || !schema->IsString() ||
      !IsTriggerSchemaName(std::string(schema->GetString(), schema->GetStringLength()).c_str())) {
    SetError(error, "importSchema must be Trigger");
    return false;
  }
  const rapidjson::Value* protocol = JsonParser::FindMember(&doc, "protocol");
  if (!protocol || !protocol->IsString()) {
    SetError(error, "missing protocol");
    return false;
  }
  return true;
}

QString ReadTriggerImportProtocol(const char* text, int length) {
  if (!text) return QString();
  const JsonImportText t = PrepareJsonImportText(text, TextLength(text, length));
  rapidjson::Document doc;
  if (!ParseJsonLenient(doc, t.text, t.length)) return QString();
  const rapidjson::Value* protocol = JsonParser::FindMember(&doc, "protocol");
  if (!protocol || !protocol->IsString()) return QString();
  return QString::fromUtf8(protocol->GetString(), int(protocol->GetStringLength()));
}

bool ImportTrigger(const char* text, uint64_t sampleRate, const char* expectedProtocol, uint8_t* image267,
                   QString* error, int length, LaTrigRecord* record) {
  if (!text || !image267 || !expectedProtocol) {
    SetError(error, "invalid arguments");
    return false;
  }
  const size_t size = TextLength(text, length);
  const QString found = ReadTriggerImportProtocol(text, int(size));
  {
    const JsonImportText t = PrepareJsonImportText(text, size);
    rapidjson::Document doc;
    if (!ParseJsonLenient(doc, t.text, t.length)) {
      SetError(error, "invalid JSON");
      return false;
    }
  }
  const QString expected = QString::fromUtf8(expectedProtocol);
  if (found != expected) {
    SetError(error, QString("protocol mismatch (expected %1, got %2)").arg(expected, found));
    return false;
  }
  if (expected != "MIPI I3C") {
    SetError(error, QString("protocol parser not implemented: %1").arg(expected));
    return false;
  }
  const JsonImportText t = SkipUtf8Bom(text, size);
  JsonI3CTrigger parser;
  if (!parser.Parse(t.text, t.length, sampleRate, image267, record)) {
    SetError(error, parser.ErrorText());
    return false;
  }
  return true;
}
