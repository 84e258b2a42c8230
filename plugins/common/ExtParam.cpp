#include "ExtParam.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "ExtParamCache.h"

namespace {

constexpr char kTag[4] = {'Z', 'Q', 'E', 'P'};

uint32_t ReadLe32(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t ReadLe16(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return uint16_t(b[0] | b[1] << 8);
}
void WriteLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i));
}
void WriteLe16(char* p, uint16_t v) {
  p[0] = char(v);
  p[1] = char(v >> 8);
}

uint32_t Crc32(const char* data, size_t length) {
  return uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data), uInt(length)));
}

std::string Base64Encode(const std::string& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  text.resize(size_t(n < 0 ? 0 : n));
  return text;
}

bool Base64Decode(const char* text, size_t length, std::string* bytes) {
  if (length % 4 != 0) return false;
  bytes->assign(length / 4 * 3, '\0');
  if (length == 0) return true;
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes->data()),
                                reinterpret_cast<const unsigned char*>(text), int(length));
  if (n < 0) return false;
  // EVP_DecodeBlock counts the padding as zero bytes.
  size_t size = size_t(n);
  if (text[length - 1] == '=') --size;
  if (length > 1 && text[length - 2] == '=') --size;
  bytes->resize(size);
  return true;
}

bool ReadWholeFile(const char* path, std::string* content) {
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return false;
  content->clear();
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content->append(chunk, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool Readable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool CopyOut(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0 || int64_t(text.size()) >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// Puts value under key, replacing the first member of that name and
// removing any further ones.
void SetMember(rapidjson::Value& object, const char* key, rapidjson::Value& value,
               rapidjson::Document::AllocatorType& allocator) {
  bool placed = false;
  for (auto it = object.MemberBegin(); it != object.MemberEnd();) {
    if (std::strcmp(it->name.GetString(), key) == 0) {
      if (!placed) {
        it->value = value;
        placed = true;
        ++it;
      } else {
        it = object.EraseMember(it);
      }
    } else {
      ++it;
    }
  }
  if (!placed) object.AddMember(rapidjson::Value(key, allocator), value, allocator);
}

const rapidjson::Value* FirstMember(const rapidjson::Value& object, const char* key) {
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
    if (std::strcmp(it->name.GetString(), key) == 0) return &it->value;
  return nullptr;
}

// Makes sure the folder of path exists when its parent does.
void EnsureParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = path.substr(0, slash);
  ::mkdir(folder.c_str(), 0755);
}

}  // namespace

bool ExtParamValidName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

int32_t ExtParamBuildBlock(const char* payload, int32_t length, uint16_t kind, char* out, int32_t outSize) {
  if (length < 0 || !out || int64_t(outSize) < int64_t(length) + 16) return -1;
  std::memcpy(out, kTag, 4);
  WriteLe16(out + 4, 1);
  WriteLe16(out + 6, kind);
  WriteLe32(out + 8, uint32_t(length));
  WriteLe32(out + 12, Crc32(payload, size_t(length)));
  if (length > 0) std::memcpy(out + 16, payload, size_t(length));
  return length + 16;
}

int32_t ExtParamCheckBlock(const char* block, int32_t length, const char** payload, int32_t* payloadLength,
                           uint16_t* kind) {
  if (!block || length <= 0) return kExtParamEmpty;
  if (length < 16 || std::memcmp(block, kTag, 4) != 0) return kExtParamBadTag;
  if (ReadLe16(block + 4) > 1) return kExtParamBadVersion;
  if (int64_t(ReadLe32(block + 8)) != int64_t(length) - 16) return kExtParamBadLength;
  if (Crc32(block + 16, size_t(length - 16)) != ReadLe32(block + 12)) return kExtParamBadCrc;
  if (ReadLe16(block + 6) > 1) return kExtParamBadVersion;
  if (payload) *payload = block + 16;
  if (payloadLength) *payloadLength = length - 16;
  if (kind) *kind = ReadLe16(block + 6);
  return kExtParamValid;
}

int32_t ExtParamFindItem(const PluginExtParam* descriptor, const char* name, std::string* content,
                         bool* found) {
  if (found) *found = false;
  if (!descriptor) return kExtParamNoDescriptor;
  const char* payload = nullptr;
  int32_t length = 0;
  const int32_t r = ExtParamCheckBlock(descriptor->block, descriptor->length, &payload, &length, nullptr);
  if (r != 0) return r;
  rapidjson::Document document;
  document.Parse(payload, size_t(length));
  if (document.HasParseError()) return kExtParamBadJson;
  if (!document.IsObject() || !name) return 0;
  const rapidjson::Value* files = FirstMember(document, "files");
  if (!files || !files->IsObject()) return 0;
  const rapidjson::Value* item = FirstMember(*files, name);
  if (!item || !item->IsObject()) return 0;
  const rapidjson::Value* data = FirstMember(*item, "data");
  if (!data || !data->IsString()) return 0;
  std::string bytes;
  if (!Base64Decode(data->GetString(), data->GetStringLength(), &bytes)) return kExtParamBadJson;
  if (content) *content = std::move(bytes);
  if (found) *found = true;
  return 0;
}

int32_t ExtParamStatus(const PluginExtParam* descriptor) {
  if (!descriptor) return kExtParamNoDescriptor;
  const char* payload = nullptr;
  int32_t length = 0;
  const int32_t r = ExtParamCheckBlock(descriptor->block, descriptor->length, &payload, &length, nullptr);
  if (r != 0) return r;
  rapidjson::Document document;
  document.Parse(payload, size_t(length));
  return document.HasParseError() ? kExtParamBadJson : kExtParamValid;
}

bool ExtParamAccess(const PluginExtParam* descriptor, const char* name, const char* defaultPath, char* out,
                    int32_t outSize) {
  const std::string fallback = defaultPath ? defaultPath : "";
  if (!descriptor) return CopyOut(fallback, out, outSize);
  if (!ExtParamValidName(name)) return false;
  const int32_t status = ExtParamCheckBlock(descriptor->block, descriptor->length, nullptr, nullptr, nullptr);
  if (status < 0) return false;
  std::string content;
  bool found = false;
  if (status == 0 && ExtParamFindItem(descriptor, name, &content, &found) < 0) return false;
  const std::string folder = extparam::DescriptorFolder(descriptor);
  if (folder.empty()) return false;
  if (!found) {
    const std::string edit = folder + "edit/" + name;
    if (Readable(edit)) return CopyOut(edit, out, outSize);
    return CopyOut(fallback, out, outSize);
  }
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%08X_", ReadLe32(descriptor->block + 12));
  const std::string readPath = folder + "read/" + prefix + name;
  if (!Readable(readPath) && !extparam::WriteOwnFile(readPath, content)) return false;
  if (!fallback.empty() && !Readable(fallback)) {
    // The decoder's own file is put back where it expects it; written beside
    // it first so that a failure leaves nothing half-written.
    EnsureParentFolder(fallback);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".zqext%d_%lu.tmp", int(::getpid()),
                  static_cast<unsigned long>(std::hash<std::thread::id>()(std::this_thread::get_id())));
    const std::string temporary = fallback + suffix;
    if (!extparam::WriteOwnFile(temporary, content) || std::rename(temporary.c_str(), fallback.c_str()) != 0)
      extparam::RemoveOwnFile(temporary);
    else
      extparam::RemoveOwnFile(temporary);  // renamed: only forget it
  }
  return CopyOut(readPath, out, outSize);
}

int32_t ExtParamStoreFile(const PluginExtParam* descriptor, const char* name, const char* path) {
  if (!descriptor) return 0;
  if (!ExtParamValidName(name) || !descriptor->writeBack) return -1;
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return -1;

  rapidjson::Document document;
  const char* payload = nullptr;
  int32_t length = 0;
  if (ExtParamCheckBlock(descriptor->block, descriptor->length, &payload, &length, nullptr) == 0)
    document.Parse(payload, size_t(length));
  if (document.HasParseError() || !document.IsObject()) document.SetObject();
  auto& allocator = document.GetAllocator();
  const rapidjson::Value* files = FirstMember(document, "files");
  if (!files || !files->IsObject()) {
    rapidjson::Value empty(rapidjson::kObjectType);
    SetMember(document, "files", empty, allocator);
  }
  rapidjson::Value item(rapidjson::kObjectType);
  item.AddMember("enc", "base64", allocator);
  const std::string encoded = Base64Encode(bytes);
  item.AddMember("data", rapidjson::Value(encoded.c_str(), rapidjson::SizeType(encoded.size()), allocator),
                 allocator);
  for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
    if (std::strcmp(it->name.GetString(), "files") == 0) {
      SetMember(it->value, name, item, allocator);
      break;
    }
  }
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  document.Accept(writer);
  if (text.GetSize() > size_t(INT32_MAX - 16)) return -1;
  std::string block(text.GetSize() + 16, '\0');
  if (ExtParamBuildBlock(text.GetString(), int32_t(text.GetSize()), 1, block.data(), int32_t(block.size())) <
      0)
    return -1;
  const int32_t r = descriptor->writeBack(descriptor->context, block.data(), int32_t(block.size()));
  if (r >= 0) ExtParamDeleteEditCopy(descriptor, name);
  return r;
}

int32_t ExtParamCompareFile(const PluginExtParam* descriptor, const char* name, const char* path) {
  if (!descriptor || !ExtParamValidName(name) || !path || !*path) return 0;
  std::string content;
  bool found = false;
  if (ExtParamFindItem(descriptor, name, &content, &found) != 0 || !found) return 0;
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return 2;
  return bytes == content ? 1 : 3;
}

void ExtParamDeleteEditCopy(const PluginExtParam* descriptor, const char* name) {
  if (!descriptor || !ExtParamValidName(name)) return;
  const std::string folder = extparam::DescriptorFolder(descriptor);
  // The edit folder is this process's own (made by it under the user's
  // private root): its copy of the item is ours to delete.
  if (!folder.empty()) std::remove((folder + "edit/" + name).c_str());
}
