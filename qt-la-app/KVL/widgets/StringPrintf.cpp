#include "widgets/StringPrintf.h"

#include <cstdarg>

QString& StringPrintf(QString& target, const char* format, ...) {
  va_list args;
  va_start(args, format);
  target = QString::vasprintf(format, args);
  va_end(args);
  return target;
}
