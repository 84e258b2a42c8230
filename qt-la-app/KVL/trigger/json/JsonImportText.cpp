#include "trigger/json/JsonImportText.h"

JsonImportText SkipUtf8Bom(const char* text, size_t length) {
  if (text && length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    return {text + 3, length - 3};
  return {text, length};
}

JsonImportText PrepareJsonImportText(const char* text, size_t length) {
  JsonImportText t = SkipUtf8Bom(text, length);
  while (t.length > 0) {
    const char c = t.text[t.length - 1];
    if (c != '\0' && c != '\t' && c != '\n' && c != '\r' && c != ' ') break;
    --t.length;
  }
  return t;
}

// Iterative parsing keeps a deeply nested document from exhausting the stack.
bool ParseJsonLenient(rapidjson::Document& document, const char* text, size_t length) {
  if (!text) return false;
  document.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(text, length);
  return !document.HasParseError();
}

bool ParseJsonStrict(rapidjson::Document& document, const char* text, size_t length) {
  if (!text) return false;
  document.Parse<rapidjson::kParseIterativeFlag>(text, length);
  return !document.HasParseError();
}
