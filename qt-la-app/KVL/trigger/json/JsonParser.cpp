#include "trigger/json/JsonParser.h"

#include <cstring>

namespace {

uint32_t Low32(const rapidjson::Value& v) {
  return v.IsInt64() ? uint32_t(uint64_t(v.GetInt64())) : uint32_t(v.GetUint64());
}

}  // namespace

const JsonParser::Value* JsonParser::FindMember(const Value* object, const char* name) {
  if (!object || !object->IsObject() || !name) return nullptr;
  const size_t n = std::strlen(name);
  for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it) {
    const Value& key = it->name;
    if (key.GetStringLength() == n && std::memcmp(key.GetString(), name, n) == 0) return &it->value;
  }
  return nullptr;
}

// Common start of the readers: null when the reader is done with result.
static const rapidjson::Value* Lookup(const rapidjson::Value* object, const char* name, bool required,
                                      bool* result) {
  if (!object || !object->IsObject()) {
    *result = false;
    return nullptr;
  }
  const rapidjson::Value* v = JsonParser::FindMember(object, name);
  if (!v) *result = !required;
  return v;
}

bool JsonParser::GetBool(const Value* object, const char* name, bool* out, bool required) {
  bool result = false;
  const Value* v = Lookup(object, name, required, &result);
  if (!v) return result;
  if (!v->IsBool()) return false;
  if (out) *out = v->GetBool();
  return true;
}

bool JsonParser::GetUInt(const Value* object, const char* name, unsigned int* out, bool required) {
  bool result = false;
  const Value* v = Lookup(object, name, required, &result);
  if (!v) return result;
  if (!IsIntegerNumber(*v)) return false;
  if (out) *out = Low32(*v);
  return true;
}

bool JsonParser::GetDouble(const Value* object, const char* name, double* out, bool required) {
  bool result = false;
  const Value* v = Lookup(object, name, required, &result);
  if (!v) return result;
  if (!v->IsNumber()) return false;
  if (out) *out = v->IsUint64() ? double(v->GetUint64()) : v->GetDouble();
  return true;
}

bool JsonParser::GetString(const Value* object, const char* name, std::string* out, bool required) {
  bool result = false;
  const Value* v = Lookup(object, name, required, &result);
  if (!v) return result;
  if (!v->IsString()) return false;
  if (out) out->assign(v->GetString(), v->GetStringLength());
  return true;
}

bool JsonParser::GetEnum(const Value* object, const char* name, int* out, const EnumTable& table,
                         bool required) {
  bool result = false;
  const Value* v = Lookup(object, name, required, &result);
  if (!v) return result;
  if (!v->IsString()) return false;
  const auto it = table.find(std::string(v->GetString(), v->GetStringLength()));
  if (it == table.end()) return false;
  if (out) *out = it->second;
  return true;
}

bool JsonGetBoolOr(const rapidjson::Value* object, const char* name, bool fallback) {
  const rapidjson::Value* v = JsonParser::FindMember(object, name);
  return v && v->IsBool() ? v->GetBool() : fallback;
}

int JsonGetIntOr(const rapidjson::Value* object, const char* name, int fallback) {
  const rapidjson::Value* v = JsonParser::FindMember(object, name);
  if (!v || !v->IsNumber()) return fallback;
  if (JsonParser::IsIntegerNumber(*v)) return int32_t(Low32(*v));
  return 0;
}
