#pragma once
// Base of the JSON readers: typed member readers that tell a missing
// member (fine unless required) from one of the wrong type (a failure),
// and never change their output on failure. A member is found by the
// first key in document order with exactly the name's bytes; later
// members of the same name are never seen.
#include <rapidjson/document.h>

#include <string>
#include <unordered_map>

class JsonParser {
 public:
  virtual ~JsonParser() = default;

  using Value = rapidjson::Value;
  using EnumTable = std::unordered_map<std::string, int>;

  static const Value* FindMember(const Value* object, const char* name);

  static bool GetBool(const Value* object, const char* name, bool* out, bool required);
  // Low 32 bits of an integer number (signed or unsigned).
  static bool GetUInt(const Value* object, const char* name, unsigned int* out, bool required);
  static bool GetDouble(const Value* object, const char* name, double* out, bool required);
  static bool GetString(const Value* object, const char* name, std::string* out, bool required);
  static bool GetEnum(const Value* object, const char* name, int* out, const EnumTable& table, bool required);

  static bool IsIntegerNumber(const Value& v) { return v.IsInt64() || v.IsUint64(); }
};

// Defaulting readers.
bool JsonGetBoolOr(const rapidjson::Value* object, const char* name, bool fallback);
// An integer's low 32 bits; a real number gives 0; a missing member or one
// that is no number gives the fallback.
int JsonGetIntOr(const rapidjson::Value* object, const char* name, int fallback);
