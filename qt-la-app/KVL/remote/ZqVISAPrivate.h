#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "remote/RemoteCommandRecord.h"
#include "remote/ZqVISAReplyRecord.h"

class QStandardItemModel;
class ZqVISA;
class ZqVISALocal;
class ZqVISATCP;
class ZqVISARPC;

// The state of the remote-control server: transports, command table, the
// replies of the jobs and the two logs the monitor shows. Transports call
// the entry points (SubmitCommand ... RequestJSON); the socket transports do
// so on the GUI thread, an RPC library from its own threads, which then wait
// for their job's reply.
//
// Replies are kept per job id, not in one slot: a reply stored after its
// reader gave up must not be taken for the next command's, and two library
// clients must not read each other's. A client that sends one command and
// reads its reply before the next sees the same as with one slot.
class ZqVISAPrivate : public QObject {
  Q_OBJECT
 public:
  ZqVISAPrivate(ZqVISA* owner, const QString& serverName);
  ~ZqVISAPrivate() override;

  // The live core of the process (null when there is none).
  static ZqVISAPrivate* Current();

  void SetCommandTable(const RemoteCommandRecord* records, int count);

  bool StartLocal();
  bool StartTCP(const QString& address, quint16 port);
  // The library transport listens on the loopback address unless the user
  // names another.
  bool StartRPC(quint16 port, const QString& address = QStringLiteral("127.0.0.1"));
  // The library the transport loads; by default libZqRPC64.so in the
  // program's folder.
  void SetRPCLibraryPath(const QString& path) { rpcLibraryPath_ = path; }
  void Stop(int type);
  bool IsListening(int type) const;
  QString ErrorString(int type) const;
  QStandardItemModel* CommandModel() const { return commandLog_; }
  QStandardItemModel* InputModel() const { return inputLog_; }
  ZqVISALocal* LocalTransport() const { return local_; }
  ZqVISATCP* TCPTransport() const { return tcp_; }
  ZqVISARPC* RPCTransport() const { return rpc_; }

  // Entry points; each returns 0 or a status code.
  uint32_t SubmitCommand(uint32_t& jobId, const QByteArray& text);
  uint32_t ReadReply(uint32_t jobId, char* buffer, int64_t length, int64_t* outLength);
  uint32_t WaitStatus();
  uint32_t SubmitJSON(uint32_t jobId, const QByteArray& document);
  uint32_t RequestJSON(uint32_t jobId, int32_t configType, int64_t count, char* buffer, int64_t* outLength);

  void StoreResponse(uint32_t jobId, uint32_t result, uint32_t status, const QByteArray& response);
  void StoreJSONResponse(uint32_t jobId, uint32_t result, uint32_t status, const QString& configType,
                         const QByteArray& response);

  // Cuts a command line into upper-cased keywords (split at ":") and
  // parameters (split at spaces, double quotes group).
  static void ParseCommandText(const QString& text, QStringList& keywords, QStringList& parameters);
  // Walks the keyword tree: the function index (0 when the command is not
  // in the table, 1 when it stops at an inner node) and the path bits of
  // every keyword matched on the way.
  static uint32_t FindCommand(const RemoteCommandRecord* table, int count, const QStringList& keywords,
                              QStringList& captures, uint32_t& bits);
  uint32_t FindCommand(const QStringList& keywords, QStringList& captures, uint32_t& bits) const;

  static constexpr int MaxLogRows = 10000;
  static constexpr uint32_t JobIdCount = 32768;
  static constexpr int ReplyWaitMs = 3000;
  // Answered replies kept for a late or repeated read, oldest dropped first.
  static constexpr int KeptReplies = 256;

 private:
  uint32_t newJobId(const QString& text);
  void forgetJob(uint32_t jobId);
  // Appends a row on the GUI thread, whichever thread calls: rows of other
  // threads wait in a queue that the GUI thread empties.
  // time: milliseconds since 1970, the first cell.
  void appendLog(QStandardItemModel* model, int64_t time, const QStringList& cells, bool red);
  void appendPendingLogRows();
  // Starts the record of a job under the reply mutex.
  void beginReply(uint32_t jobId, int64_t time, const QString& text);
  // Waits for the job's reply (timeoutMs < 0: without a limit); with
  // newest, for the reply of whichever job was submitted last.
  const ZqVISAReplyRecord* waitForReply(std::unique_lock<std::mutex>& lock, uint32_t jobId, bool newest,
                                        int timeoutMs);
  // Stores a reply; returns the job's record as logged.
  ZqVISAReplyRecord storeReply(uint32_t jobId, uint32_t result, uint32_t status, const QByteArray& response,
                               const QString* commandText);
  void logReply(const ZqVISAReplyRecord& reply);

  ZqVISA* owner_;
  QString serverName_;
  ZqVISALocal* local_ = nullptr;
  ZqVISATCP* tcp_ = nullptr;
  ZqVISARPC* rpc_ = nullptr;
  QString rpcLibraryPath_;
  const RemoteCommandRecord* table_ = nullptr;
  int tableCount_ = 0;
  QStandardItemModel* commandLog_;
  QStandardItemModel* inputLog_;

  struct LogRow {
    QStandardItemModel* model;
    int64_t time;
    QStringList cells;
    bool red;
  };
  std::mutex logMutex_;
  std::vector<LogRow> pendingLogRows_;

  std::mutex replyMutex_;
  std::condition_variable replyReady_;
  std::map<uint32_t, ZqVISAReplyRecord> replies_;
  std::deque<std::pair<uint32_t, uint64_t>> answered_;  // id and sequence, oldest first
  uint64_t sequence_ = 0;
  uint32_t newestJob_ = 0;
  // Set while the library transport stops: its threads waiting for a reply
  // give up, so that the library can join them.
  bool releasing_ = false;

  // Standard mutexes, not Qt's: a thread checker sees these.
  std::mutex jobMutex_;
  QMap<uint32_t, QString> pendingJobs_;
  std::deque<uint32_t> jobOrder_;  // pending ids, oldest first
};
