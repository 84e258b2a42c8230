#include "remote/ZqVISARPCHandlers.h"

#include <QByteArray>

#include "remote/ZqVISAPrivate.h"

namespace ZqVISARPCHandlers {

uint32_t Write(uint32_t* jobId, const char* command) {
  ZqVISAPrivate* core = ZqVISAPrivate::Current();
  if (!core || !jobId) return NoCore;
  return core->SubmitCommand(*jobId, QByteArray(command ? command : ""));
}

uint32_t Read(uint32_t jobId, char* buffer, int64_t length, int64_t* outLength) {
  ZqVISAPrivate* core = ZqVISAPrivate::Current();
  if (!core) return NoCore;
  return core->ReadReply(jobId, buffer, length, outLength);
}

uint32_t WaitStatus() {
  ZqVISAPrivate* core = ZqVISAPrivate::Current();
  if (!core) return NoCore;
  return core->WaitStatus();
}

uint32_t SendJson(uint32_t jobId, const char* json) {
  ZqVISAPrivate* core = ZqVISAPrivate::Current();
  if (!core) return NoCore;
  return core->SubmitJSON(jobId, QByteArray(json ? json : ""));
}

uint32_t RequestJson(uint32_t jobId, int32_t configType, char* buffer, int64_t count, int64_t* outLength) {
  ZqVISAPrivate* core = ZqVISAPrivate::Current();
  if (!core) return NoCore;
  return core->RequestJSON(jobId, configType, count, buffer, outLength);
}

}  // namespace ZqVISARPCHandlers
