#pragma once
// JSON documents received as bytes (remote file transfers, remote
// commands) are read the same way everywhere: a UTF-8 byte order mark is
// skipped, trailing NUL, tab, LF, CR and blanks are cut, and parsing stops
// after the first complete value, so anything after it is ignored.
#include <rapidjson/document.h>

#include <cstddef>

// The document's bytes after the preparation.
struct JsonImportText {
  const char* text;
  size_t length;
};
JsonImportText PrepareJsonImportText(const char* text, size_t length);
// Skips a UTF-8 byte order mark only.
JsonImportText SkipUtf8Bom(const char* text, size_t length);

// Lenient parse of prepared bytes (stops after the first value); false
// when the bytes do not start with a complete JSON value.
bool ParseJsonLenient(rapidjson::Document& document, const char* text, size_t length);
// Strict parse: nothing but white space may follow the root value.
bool ParseJsonStrict(rapidjson::Document& document, const char* text, size_t length);
