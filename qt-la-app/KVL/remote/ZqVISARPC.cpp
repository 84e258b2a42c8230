#include "remote/ZqVISARPC.h"

ZqVISARPC::ZqVISARPC(const QString& libraryPath, QObject* parent) : QObject(parent) {
  library_.setFileName(libraryPath);
}

ZqVISARPC::~ZqVISARPC() { Stop(); }

void ZqVISARPC::SetHandlerFunction(int id, void* function) {
  if (id >= 0 && id < ZQRPC_HANDLER_COUNT) handlers_[id] = function;
}

void ZqVISARPC::forget() {
  start_ = nullptr;
  startAt_ = nullptr;
  close_ = nullptr;
  isListening_ = nullptr;
  setHandler_ = nullptr;
  version_ = nullptr;
  getPort_ = nullptr;
  getError_ = nullptr;
}

bool ZqVISARPC::Start(quint16 port, const QString& address) {
  if (IsListening()) return false;
  if (!library_.isLoaded() && !library_.load()) {
    loaderError_ = library_.errorString();
    state_ = LoadError;
    return false;
  }
  start_ = reinterpret_cast<ZqRpcStartFn>(library_.resolve("Start"));
  startAt_ = reinterpret_cast<ZqRpcStartAtFn>(library_.resolve("StartAt"));
  close_ = reinterpret_cast<ZqRpcCloseFn>(library_.resolve("Close"));
  isListening_ = reinterpret_cast<ZqRpcIsListeningFn>(library_.resolve("IsListening"));
  setHandler_ = reinterpret_cast<ZqRpcSetHandlerFn>(library_.resolve("SetHandler"));
  version_ = reinterpret_cast<ZqRpcVersionFn>(library_.resolve("get_version_string"));
  getPort_ = reinterpret_cast<ZqRpcGetPortFn>(library_.resolve("GetPort"));
  getError_ = reinterpret_cast<ZqRpcGetErrorFn>(library_.resolve("GetError"));
  if (!version_) {
    state_ = VersionError;
    forget();
    library_.unload();
    return false;
  }
  if (setHandler_)
    for (int id = 0; id < ZQRPC_HANDLER_COUNT; ++id) setHandler_(id, handlers_[id]);
  if (!start_) {
    state_ = NoStart;
    return false;
  }
  const bool loopback = address.isEmpty() || address == QLatin1String("127.0.0.1");
  bool started = false;
  if (loopback)
    started = start_(port);
  else if (startAt_)
    started = startAt_(address.toLatin1().constData(), port);
  state_ = started ? NoError : ServerError;
  return started;
}

void ZqVISARPC::Stop() {
  if (!library_.isLoaded()) return;
  if (!close_) {
    state_ = NoClose;
    return;
  }
  // Close returns when no library thread runs any more, so the library is
  // unloaded once, with nothing of it still executing.
  close_();
  if (setHandler_)
    for (int id = 0; id < ZQRPC_HANDLER_COUNT; ++id) setHandler_(id, nullptr);
  forget();
  library_.unload();
  state_ = NoError;
}

bool ZqVISARPC::IsListening() const { return library_.isLoaded() && isListening_ && isListening_(); }

QString ZqVISARPC::ErrorString() const {
  QString reason;
  switch (state_) {
    case VersionError:
      reason = tr("Library Version Error");
      break;
    case LoadError:
      reason = tr("Load Library Error") + tr(", ") + loaderError_;
      break;
    case NoClose:
    case 4:
    case 5:
    case NoStart:
      reason = tr("Load Library Error");
      break;
    case ServerError:
      reason = tr("Internal Server Error");
      break;
    default:
      return tr("No Error");
  }
  return tr("Error") + tr(": ") + reason + tr(" (%1)").arg(state_);
}
