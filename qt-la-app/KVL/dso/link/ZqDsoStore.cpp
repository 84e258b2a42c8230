#include "dso/link/ZqDsoStore.h"

#include "dso/link/DsoCommandLog.h"

ZqDsoStore::ZqDsoStore() { ZqDsoModels::CopyModelTable(models); }

ZqDsoStore& ZqDsoStore::Instance() {
  static ZqDsoStore store;
  return store;
}

void ZqDsoStore::unbind() {
  open = nullptr;
  close = nullptr;
  write = nullptr;
  read = nullptr;
  errorCode = nullptr;
  selectAppType = nullptr;
}

int16_t* ZqDsoStore::channel(int ch) {
  if (ch < 0 || recordLength <= 0) return nullptr;
  const size_t start = static_cast<size_t>(ch) * static_cast<size_t>(recordLength);
  if (start + static_cast<size_t>(recordLength) > samples.size()) return nullptr;
  return samples.data() + start;
}

void ZqDsoStore::allocate(int channels, int length) {
  recordLength = qMax(0, length);
  samples.assign(static_cast<size_t>(qMax(0, channels)) * static_cast<size_t>(recordLength), 0);
}

bool ZqDsoQuery(const char* command, char* answer, int size) {
  if (!command || !*command) return false;
  ZqDsoStore& store = ZqDsoStore::Instance();
  std::lock_guard<std::mutex> hold(store.lock);
  if (!store.canTalk()) return false;
  DsoCommandLog::Instance().LogCommand("ZqDso", command);
  bool result = store.write(command) != 0;
  if (!result) store.connected = false;
  // A refused command has no answer to wait for.
  if (answer && size > 0) {
    if (!result) return false;
    const int n = store.read(answer, size);
    result = n > 0;
    if (result && n < size) answer[n] = '\0';
    if (result) DsoCommandLog::Instance().LogReply("ZqDso", answer, qMin(n, 64));
  }
  return result;
}
