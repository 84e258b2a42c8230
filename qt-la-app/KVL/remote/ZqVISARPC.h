#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>

#include "ZqRPC64.h"

// The library transport of the remote-control server: it loads our gRPC
// server library libZqRPC64.so from a fixed path, hands it the five
// handlers and starts it. The library calls the handlers on its own
// threads. The error state says why the last start failed.
class ZqVISARPC : public QObject {
  Q_OBJECT
 public:
  // Error states.
  enum : int {
    NoError = 0,
    VersionError = 1,
    LoadError = 2,
    NoClose = 3,
    NoStart = 6,
    ServerError = 10,
  };

  // libraryPath: absolute, never searched for.
  explicit ZqVISARPC(const QString& libraryPath, QObject* parent = nullptr);
  ~ZqVISARPC() override;

  // Listens on the address (the loopback address unless the user named
  // another) at the port.
  bool Start(quint16 port, const QString& address = QStringLiteral("127.0.0.1"));
  // Returns once the library's threads have ended; the library is then
  // unloaded.
  void Stop();
  bool IsListening() const;
  QString ErrorString() const;
  int ErrorState() const { return state_; }
  // id 0 to 4; the function of the matching ZqRPC64.h handler type.
  void SetHandlerFunction(int id, void* function);

 private:
  void forget();

  QLibrary library_;
  void* handlers_[ZQRPC_HANDLER_COUNT] = {};
  ZqRpcStartFn start_ = nullptr;
  ZqRpcStartAtFn startAt_ = nullptr;
  ZqRpcCloseFn close_ = nullptr;
  ZqRpcIsListeningFn isListening_ = nullptr;
  ZqRpcSetHandlerFn setHandler_ = nullptr;
  ZqRpcVersionFn version_ = nullptr;
  ZqRpcGetPortFn getPort_ = nullptr;
  ZqRpcGetErrorFn getError_ = nullptr;
  int state_ = NoError;
  QString loaderError_;
};
