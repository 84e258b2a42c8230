#include "remote/ZqVISAPrivate.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/logging/cSystemLog.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISALocal.h"
#include "remote/ZqVISARPC.h"
#include "remote/ZqVISARPCHandlers.h"
#include "remote/ZqVISATCP.h"
#include "remote/ZqVISATransportType.h"

namespace {

std::atomic<ZqVISAPrivate*> currentCore{nullptr};

QString timeText(int64_t msecs) {
  return QDateTime::fromMSecsSinceEpoch(msecs).toString("yyyy-MM-dd hh:mm:ss.zzz");
}

QString addressText(const void* p) {
  return QString("0x%1").arg(quint64(reinterpret_cast<quintptr>(p)), 16, 16, QChar('0'));
}

}  // namespace

ZqVISAPrivate::ZqVISAPrivate(ZqVISA* owner, const QString& serverName)
    : owner_(owner), serverName_(serverName) {
  commandLog_ = new QStandardItemModel(0, 3);
  commandLog_->setHorizontalHeaderLabels({tr("Timestamp"), tr("Command"), tr("Return")});
  inputLog_ = new QStandardItemModel(0, 2);
  inputLog_->setHorizontalHeaderLabels({tr("Timestamp"), tr("Input")});
  currentCore = this;
}

ZqVISAPrivate::~ZqVISAPrivate() {
  Stop(ZqVISATransport::TCP);
  Stop(ZqVISATransport::RPC);
  Stop(ZqVISATransport::Local);
  delete commandLog_;
  delete inputLog_;
  ZqVISAPrivate* self = this;
  currentCore.compare_exchange_strong(self, nullptr);
}

ZqVISAPrivate* ZqVISAPrivate::Current() { return currentCore; }

void ZqVISAPrivate::SetCommandTable(const RemoteCommandRecord* records, int count) {
  table_ = records;
  tableCount_ = records ? count : 0;
}

bool ZqVISAPrivate::StartLocal() {
  if (IsListening(ZqVISATransport::Local)) return false;
  delete local_;
  local_ = new ZqVISALocal(this);
  local_->SetEntryPoint(ZqVISAEntry::SubmitCommand,
                        ZqVISACommandEntry([this](uint32_t& jobId, const QByteArray& text) {
                          return SubmitCommand(jobId, text);
                        }));
  local_->SetEntryPoint(ZqVISAEntry::SubmitJSON,
                        ZqVISAJsonEntry([this](uint32_t jobId, const QByteArray& document) {
                          return SubmitJSON(jobId, document);
                        }));
  return local_->Start(serverName_);
}

bool ZqVISAPrivate::StartTCP(const QString& address, quint16 port) {
  if (IsListening(ZqVISATransport::TCP)) return false;
  delete tcp_;
  tcp_ = new ZqVISATCP(this);
  tcp_->SetEntryPoint(ZqVISAEntry::SubmitCommand,
                      ZqVISACommandEntry([this](uint32_t& jobId, const QByteArray& text) {
                        return SubmitCommand(jobId, text);
                      }));
  return tcp_->Start(address, port);
}

bool ZqVISAPrivate::StartRPC(quint16 port, const QString& address) {
  if (IsListening(ZqVISATransport::RPC)) return false;
  Stop(ZqVISATransport::RPC);
  delete rpc_;
  // Only ever the library of the program's own folder, by absolute path.
  const QString library =
      rpcLibraryPath_.isEmpty() ? QCoreApplication::applicationDirPath() + "/libZqRPC64.so" : rpcLibraryPath_;
  rpc_ = new ZqVISARPC(library, this);
  rpc_->SetHandlerFunction(ZQRPC_HANDLER_WRITE, reinterpret_cast<void*>(&ZqVISARPCHandlers::Write));
  rpc_->SetHandlerFunction(ZQRPC_HANDLER_READ, reinterpret_cast<void*>(&ZqVISARPCHandlers::Read));
  rpc_->SetHandlerFunction(ZQRPC_HANDLER_WAIT_STATUS,
                           reinterpret_cast<void*>(&ZqVISARPCHandlers::WaitStatus));
  rpc_->SetHandlerFunction(ZQRPC_HANDLER_SEND_JSON, reinterpret_cast<void*>(&ZqVISARPCHandlers::SendJson));
  rpc_->SetHandlerFunction(ZQRPC_HANDLER_REQUEST_JSON,
                           reinterpret_cast<void*>(&ZqVISARPCHandlers::RequestJson));
  const bool started = rpc_->Start(port, address);
  if (!started)
    WriteSystemLog(2, QString("RPC server not started: %1").arg(rpc_->ErrorString()).toUtf8(), __LINE__);
  return started;
}

void ZqVISAPrivate::Stop(int type) {
  if (type == ZqVISATransport::Local && local_) {
    local_->Stop();
    delete local_;
    local_ = nullptr;
  } else if (type == ZqVISATransport::TCP && tcp_) {
    tcp_->Stop();
    delete tcp_;
    tcp_ = nullptr;
  } else if (type == ZqVISATransport::RPC && rpc_) {
    // The library's threads may wait for replies the GUI thread, busy here,
    // would store: release them so that the library can end its threads.
    {
      std::lock_guard<std::mutex> lock(replyMutex_);
      releasing_ = true;
    }
    replyReady_.notify_all();
    rpc_->Stop();
    delete rpc_;
    rpc_ = nullptr;
    std::lock_guard<std::mutex> lock(replyMutex_);
    releasing_ = false;
  }
}

bool ZqVISAPrivate::IsListening(int type) const {
  if (type == ZqVISATransport::Local) return local_ && local_->IsListening();
  if (type == ZqVISATransport::TCP) return tcp_ && tcp_->IsListening();
  if (type == ZqVISATransport::RPC) return rpc_ && rpc_->IsListening();
  return false;
}

QString ZqVISAPrivate::ErrorString(int type) const {
  if (type == ZqVISATransport::Local && local_) return local_->ErrorString();
  if (type == ZqVISATransport::TCP && tcp_) return tcp_->ErrorString();
  if (type == ZqVISATransport::RPC && rpc_) return rpc_->ErrorString();
  return QString();
}

uint32_t ZqVISAPrivate::newJobId(const QString& text) {
  std::lock_guard<std::mutex> lock(jobMutex_);
  // Jobs that are never answered keep their ids; once every id is taken the
  // oldest is given up rather than searching for a free id for ever.
  while (uint32_t(pendingJobs_.size()) >= JobIdCount && !jobOrder_.empty()) {
    pendingJobs_.remove(jobOrder_.front());
    jobOrder_.pop_front();
  }
  uint32_t id = uint32_t(std::rand()) % JobIdCount;
  // Random draws find a free id at once while few jobs wait; when nearly
  // every id is taken, walk on from the last draw to the next free one.
  for (int draw = 1; pendingJobs_.contains(id) && draw < 64; ++draw) id = uint32_t(std::rand()) % JobIdCount;
  for (auto it = pendingJobs_.lowerBound(id); it != pendingJobs_.end() && it.key() == id; ++it) ++id;
  if (id == JobIdCount) {
    id = 0;
    for (auto it = pendingJobs_.begin(); it != pendingJobs_.end() && it.key() == id; ++it) ++id;
  }
  pendingJobs_.insert(id, text);
  jobOrder_.push_back(id);
  return id;
}

void ZqVISAPrivate::forgetJob(uint32_t jobId) {
  std::lock_guard<std::mutex> lock(jobMutex_);
  if (pendingJobs_.remove(jobId) == 0) return;
  for (auto it = jobOrder_.begin(); it != jobOrder_.end(); ++it) {
    if (*it == jobId) {
      jobOrder_.erase(it);
      break;
    }
  }
}

void ZqVISAPrivate::appendLog(QStandardItemModel* model, int64_t time, const QStringList& cells, bool red) {
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    first = pendingLogRows_.empty();
    pendingLogRows_.push_back({model, time, cells, red});
  }
  if (QThread::currentThread() == thread())
    appendPendingLogRows();
  else if (first)
    QMetaObject::invokeMethod(this, &ZqVISAPrivate::appendPendingLogRows, Qt::QueuedConnection);
}

void ZqVISAPrivate::appendPendingLogRows() {
  std::vector<LogRow> rows;
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    rows.swap(pendingLogRows_);
  }
  for (const LogRow& r : rows) {
    QList<QStandardItem*> row;
    // The time is written here, on the GUI thread: local time conversion
    // is not for several threads at once.
    for (const QString& cell : QStringList(timeText(r.time)) + r.cells) {
      auto* item = new QStandardItem(cell);
      if (r.red) item->setForeground(QBrush(Qt::red));
      row << item;
    }
    r.model->appendRow(row);
    if (r.model->rowCount() > MaxLogRows) r.model->removeRows(0, r.model->rowCount() - MaxLogRows);
  }
}

void ZqVISAPrivate::beginReply(uint32_t jobId, int64_t time, const QString& text) {
  ZqVISAReplyRecord& record = replies_[jobId];
  record = ZqVISAReplyRecord();
  record.timeStamp = time;
  record.jobId = jobId;
  record.commandText = text;
  record.sequence = ++sequence_;
  newestJob_ = jobId;
}

uint32_t ZqVISAPrivate::SubmitCommand(uint32_t& jobId, const QByteArray& bytes) {
  const int64_t now = QDateTime::currentMSecsSinceEpoch();
  const QString text = QString::fromUtf8(bytes);
  jobId = newJobId(text);
  appendLog(inputLog_, now, {QString("ViWrite(%1, \"%2\")").arg(jobId).arg(text)}, false);

  QStringList keywords;
  QStringList parameters;
  QStringList captures;
  uint32_t bits = 0;
  ParseCommandText(text, keywords, parameters);
  const uint32_t function = FindCommand(keywords, captures, bits);
  {
    std::lock_guard<std::mutex> lock(replyMutex_);
    beginReply(jobId, now, text);
  }
  emit owner_->receivedCommand(jobId, function, bits, parameters, captures);
  return 0;
}

uint32_t ZqVISAPrivate::SubmitJSON(uint32_t jobId, const QByteArray& document) {
  {
    std::lock_guard<std::mutex> lock(replyMutex_);
    beginReply(jobId, QDateTime::currentMSecsSinceEpoch(), QString());
  }
  const int nul = document.indexOf('\0');
  emit owner_->receivedJSONFile(jobId, nul < 0 ? document : document.left(nul));
  return 0;
}

const ZqVISAReplyRecord* ZqVISAPrivate::waitForReply(std::unique_lock<std::mutex>& lock, uint32_t jobId,
                                                     bool newest, int timeoutMs) {
  const ZqVISAReplyRecord* found = nullptr;
  auto answered = [&] {
    const auto it = replies_.find(newest ? newestJob_ : jobId);
    found = it != replies_.end() && it->second.ready ? &it->second : nullptr;
    return found != nullptr || releasing_;
  };
  if (timeoutMs < 0)
    replyReady_.wait(lock, answered);
  else
    replyReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs), answered);
  return found;
}

uint32_t ZqVISAPrivate::ReadReply(uint32_t jobId, char* buffer, int64_t length, int64_t* outLength) {
  appendLog(inputLog_, QDateTime::currentMSecsSinceEpoch(),
            {QString("ViRead(%1, %2, %3, %4)")
                 .arg(jobId)
                 .arg(addressText(buffer))
                 .arg(length)
                 .arg(addressText(outLength))},
            false);
  if (length <= 0 || !buffer) return 9;
  std::unique_lock<std::mutex> lock(replyMutex_);
  const ZqVISAReplyRecord* reply = waitForReply(lock, jobId, false, ReplyWaitMs);
  if (!reply) return 7;
  if (reply->status != 0) return reply->status;
  const int64_t n = std::min<int64_t>(length, reply->response.size());
  if (n == 0)
    buffer[0] = '\0';
  else
    std::memcpy(buffer, reply->response.constData(), size_t(n));
  if (outLength) *outLength = n;
  return 0;
}

uint32_t ZqVISAPrivate::WaitStatus() {
  std::unique_lock<std::mutex> lock(replyMutex_);
  const ZqVISAReplyRecord* reply = waitForReply(lock, 0, true, -1);
  // Released by a stopping transport before any reply came.
  return reply ? reply->status : ZqVISARPCHandlers::NoCore;
}

uint32_t ZqVISAPrivate::RequestJSON(uint32_t jobId, int32_t configType, int64_t count, char* buffer,
                                    int64_t* outLength) {
  {
    // A reply stored for an earlier use of the id is not this request's.
    std::lock_guard<std::mutex> lock(replyMutex_);
    beginReply(jobId, QDateTime::currentMSecsSinceEpoch(), QString());
  }
  emit owner_->requestJSONFile(jobId, configType, count);
  std::unique_lock<std::mutex> lock(replyMutex_);
  const ZqVISAReplyRecord* reply = waitForReply(lock, jobId, false, ReplyWaitMs);
  if (!reply) return 15;
  if (reply->status != 0) return reply->status;
  const int64_t n = buffer ? std::max<int64_t>(0, std::min<int64_t>(count, reply->response.size())) : 0;
  if (n > 0) std::memcpy(buffer, reply->response.constData(), size_t(n));
  if (outLength) *outLength = n;
  return 0;
}

ZqVISAReplyRecord ZqVISAPrivate::storeReply(uint32_t jobId, uint32_t result, uint32_t status,
                                            const QByteArray& response, const QString* commandText) {
  ZqVISAReplyRecord copy;
  {
    std::lock_guard<std::mutex> lock(replyMutex_);
    auto it = replies_.find(jobId);
    if (it == replies_.end()) {
      // A reply for a job this core never saw (a JSON answer under id 0):
      // kept all the same, so that its reader finds it.
      it = replies_.emplace(jobId, ZqVISAReplyRecord()).first;
      it->second.jobId = jobId;
      it->second.timeStamp = QDateTime::currentMSecsSinceEpoch();
      it->second.sequence = ++sequence_;
    }
    ZqVISAReplyRecord& record = it->second;
    record.commandResult = result;
    record.status = status;
    record.response = response;
    if (commandText) record.commandText = *commandText;
    record.ready = true;
    copy = record;
    answered_.emplace_back(jobId, record.sequence);
    while (int(answered_.size()) > KeptReplies) {
      const auto oldest = answered_.front();
      answered_.pop_front();
      const auto old = replies_.find(oldest.first);
      // The id may have been given to a newer job since; that one stays.
      if (old != replies_.end() && old->second.sequence == oldest.second && oldest.first != newestJob_)
        replies_.erase(old);
    }
  }
  replyReady_.notify_all();
  return copy;
}

void ZqVISAPrivate::logReply(const ZqVISAReplyRecord& reply) {
  QString returned;
  if (reply.commandResult == 2)
    returned = QString("Error Code: %1").arg(reply.status);
  else if (reply.commandResult == 129)
    returned = "Large Data";
  else
    returned = QString::fromUtf8(reply.response);
  appendLog(commandLog_, reply.timeStamp, {reply.commandText, returned}, reply.commandResult == 2);
}

void ZqVISAPrivate::StoreResponse(uint32_t jobId, uint32_t result, uint32_t status,
                                  const QByteArray& response) {
  logReply(storeReply(jobId, result, status, response, nullptr));
  forgetJob(jobId);
  if (local_ && local_->IsListening()) local_->receivedResponse(jobId, result, status, response);
  if (tcp_ && tcp_->IsListening()) tcp_->receivedResponse(jobId, result, status, response);
}

void ZqVISAPrivate::StoreJSONResponse(uint32_t jobId, uint32_t result, uint32_t status,
                                      const QString& configType, const QByteArray& response) {
  const QString text =
      QString("JSON configuration: %1").arg(configType.isEmpty() ? QString("Unknown") : configType);
  logReply(storeReply(jobId, result, status, response, &text));
  if (local_ && local_->IsListening()) local_->receivedResponse(jobId, result, status, response);
  if (tcp_ && tcp_->IsListening()) tcp_->receivedResponse(jobId, result, status, response);
}

void ZqVISAPrivate::ParseCommandText(const QString& text, QStringList& keywords, QStringList& parameters) {
  keywords.clear();
  parameters.clear();
  const int space = text.indexOf(QChar(' '));
  const QString header = space < 0 ? text : text.left(space);
  const QString rest = space < 0 ? QString() : text.mid(space + 1);
  keywords = header.toUpper().split(':', Qt::KeepEmptyParts);

  int start = 0;
  bool inQuotes = false;
  bool hadQuote = false;
  for (int i = 0; i < rest.size(); ++i) {
    const QChar c = rest.at(i);
    if (c == '"') {
      inQuotes = !inQuotes;
      hadQuote = true;
    } else if (c == ' ' && !inQuotes) {
      const QString token = rest.mid(start, i - start);
      if (hadQuote)
        parameters << (token.size() >= 2 ? token.mid(1, token.size() - 2) : QString(""));
      else if (!token.isEmpty())
        parameters << token;
      start = i + 1;
      hadQuote = false;
    }
  }
  QString last = rest.mid(start);
  if (!last.isEmpty()) {
    if (last.size() >= 2 && last.startsWith('"') && last.endsWith('"')) last = last.mid(1, last.size() - 2);
    parameters << last;
  }
}

uint32_t ZqVISAPrivate::FindCommand(const RemoteCommandRecord* table, int count, const QStringList& keywords,
                                    QStringList& captures, uint32_t& bits) {
  bits = 0;
  if (keywords.isEmpty()) return 0;
  int depth = 0;
  for (int i = 0; table && i < count; ++i) {
    const RemoteCommandRecord& record = table[i];
    if (record.level > depth) continue;
    if (record.level < depth) return 0;
    const QString& keyword = keywords.at(depth);
    bool matched = false;
    for (const char* candidate : {record.longKeyword, record.shortKeyword}) {
      if (!candidate) continue;
      if (record.flags & RemoteCommandRecord::RegExp) {
        if (QRegularExpression(QString::fromLatin1(candidate)).match(keyword).hasMatch()) {
          captures << keyword;
          matched = true;
        }
      } else {
        matched = keyword.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
      }
      if (matched) break;
    }
    if (!matched) continue;
    bits |= record.pathBits;
    ++depth;
    if (depth == keywords.size()) return record.functionIndex;
  }
  return 0;
}

uint32_t ZqVISAPrivate::FindCommand(const QStringList& keywords, QStringList& captures,
                                    uint32_t& bits) const {
  return FindCommand(table_, tableCount_, keywords, captures, bits);
}
