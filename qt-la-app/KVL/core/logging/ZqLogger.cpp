#include "core/logging/ZqLogger.h"

#include <easylogging++.h>

INITIALIZE_EASYLOGGINGPP

namespace {

const char kLoggerId[] = "trivial";

el::Logger* logger() { return el::Loggers::getLogger(kLoggerId, true); }

// Levels outside the program's scale mean "every level".
bool mapLevel(int level, el::Level& mapped) {
  switch (level) {
    case ZqLogger::Debug:
      mapped = el::Level::Debug;
      return true;
    case ZqLogger::Info:
      mapped = el::Level::Info;
      return true;
    case ZqLogger::Warning:
      mapped = el::Level::Warning;
      return true;
    case ZqLogger::Error:
      mapped = el::Level::Error;
      return true;
    case ZqLogger::Fatal:
      mapped = el::Level::Fatal;
      return true;
    default:
      return false;
  }
}

void setSwitch(el::ConfigurationType item, bool on, int level) {
  el::Logger* log = logger();
  el::Configurations copy = *log->configurations();
  const char* value = on ? "true" : "false";
  el::Level mapped;
  if (mapLevel(level, mapped)) {
    copy.set(mapped, item, value);
  } else {
    copy.set(el::Level::Global, item, value);
    for (el::Level l : {el::Level::Debug, el::Level::Info, el::Level::Warning, el::Level::Error,
                        el::Level::Fatal, el::Level::Verbose, el::Level::Trace})
      copy.set(l, item, value);
  }
  log->configure(copy);
}

void writeAt(el::Level level, const QByteArray& message, int line, const char* function) {
  el::base::Writer(level, "logger", line, function).construct(logger()) << message.constData();
}

}  // namespace

void ZqLogger::info(const QByteArray& message) { writeAt(el::Level::Info, message, 227, "ZqLogger::info"); }

void ZqLogger::setLevel(LogLevel level) {
  switch (static_cast<int>(level)) {
    case Debug:
      break;
    case Info:
      writeAt(el::Level::Info, QByteArray(), __LINE__, "ZqLogger::setLevel");
      break;
    case Error:
      writeAt(el::Level::Error, QByteArray(), __LINE__, "ZqLogger::setLevel");
      break;
    case Fatal:
      writeAt(el::Level::Fatal, QByteArray(), __LINE__, "ZqLogger::setLevel");
      break;
    default:
      writeAt(el::Level::Warning, QByteArray(), __LINE__, "ZqLogger::setLevel");
      break;
  }
  el::Logger* log = logger();
  el::Configurations copy = *log->configurations();
  log->configure(copy);
}

void ZqLogger::setEnabled(bool on, LogLevel level) { setSwitch(el::ConfigurationType::Enabled, on, level); }
void ZqLogger::setToFile(bool on, LogLevel level) { setSwitch(el::ConfigurationType::ToFile, on, level); }
void ZqLogger::setToStandardOutput(bool on, LogLevel level) {
  setSwitch(el::ConfigurationType::ToStandardOutput, on, level);
}
