// The exported VISA calls of libVisaLayer.so.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "VisaFormat.h"
#include "VisaLayer.h"
#include "VisaResourceName.h"
#include "VisaSessionTable.h"

namespace {

constexpr int kDefaultOpenTimeoutMs = 2000;
constexpr int kLongestLine = 64 * 1024;

VisaSessionTable& table() { return VisaSessionTable::Instance(); }

void copyDescription(const std::string& name, ViChar* description) {
  if (!description) return;
  const size_t length = std::min<size_t>(name.size(), VI_FIND_BUFLEN - 1);
  std::memcpy(description, name.data(), length);
  description[length] = '\0';
}

ViStatus writeText(VisaSessionTable::Instrument& instrument, const std::string& text) {
  if (!instrument.link) return VI_ERROR_INV_OBJECT;
  ViUInt32 written = 0;
  return instrument.link->Write(reinterpret_cast<const ViByte*>(text.data()),
                                static_cast<ViUInt32>(text.size()), &written, instrument.timeoutMs);
}

// One reply line (ended by the line feed, the size limit or the time-out).
ViStatus readLine(VisaSessionTable::Instrument& instrument, std::string* line) {
  if (!instrument.link) return VI_ERROR_INV_OBJECT;
  std::string buffer(kLongestLine, '\0');
  ViUInt32 got = 0;
  const ViStatus status = instrument.link->Read(reinterpret_cast<ViByte*>(&buffer[0]), kLongestLine, &got,
                                                instrument.timeoutMs, true, '\n');
  buffer.resize(got);
  *line = buffer;
  return status;
}

ViStatus scanLine(const std::string& line, const char* format, va_list* arguments) {
  if (!format) return VI_ERROR_INV_FMT;
  const int matched = std::vsscanf(line.c_str(), format, *arguments);
  return matched == EOF && !line.empty() ? VI_ERROR_INV_FMT : VI_SUCCESS;
}

}  // namespace

VISALAYER_API ViStatus viOpenDefaultRM(ViSession* resourceManager) {
  if (!resourceManager) return VI_ERROR_USER_BUF;
  *resourceManager = table().AddManager();
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viFindRsrc(ViSession resourceManager, const char* expression, ViFindList* findList,
                                  ViUInt32* count, ViChar* description) {
  if (findList) *findList = 0;
  if (count) *count = 0;
  if (!table().IsManager(resourceManager)) return VI_ERROR_INV_OBJECT;
  if (!expression || !*expression) return VI_ERROR_INV_EXPR;
  VisaSessionTable::FindList found;
  for (const auto& alias : visalayer::LoadAliasTable())
    if (visalayer::MatchesExpression(expression, alias.first)) found.names.push_back(alias.first);
  if (found.names.empty()) return VI_ERROR_RSRC_NFOUND;
  if (count) *count = static_cast<ViUInt32>(found.names.size());
  copyDescription(found.names.front(), description);
  const ViSession list = table().AddFindList(resourceManager, std::move(found));
  if (findList) *findList = list;
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viFindNext(ViFindList findList, ViChar* description) {
  std::string name;
  if (!table().NextFound(findList, &name)) return VI_ERROR_RSRC_NFOUND;
  copyDescription(name, description);
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viOpen(ViSession resourceManager, const char* resource, ViAccessMode,
                              ViUInt32 openTimeout, ViSession* session) {
  if (session) *session = 0;
  if (!session) return VI_ERROR_USER_BUF;
  if (!table().IsManager(resourceManager)) return VI_ERROR_INV_OBJECT;
  if (!resource || !*resource) return VI_ERROR_INV_RSRC_NAME;
  const VisaEndpoint endpoint = visalayer::ResolveResource(resource, visalayer::LoadAliasTable());
  if (endpoint.kind == VisaEndpoint::None) return VI_ERROR_RSRC_NFOUND;
  ViStatus status = VI_SUCCESS;
  const int timeoutMs =
      openTimeout > 0 && openTimeout < 60000 ? static_cast<int>(openTimeout) : kDefaultOpenTimeoutMs;
  auto link = VisaLink::Open(endpoint, timeoutMs, &status);
  if (!link) return status;
  *session = table().AddInstrument(resourceManager, std::move(link));
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viClose(ViObject object) {
  return table().Close(object) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

VISALAYER_API ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value) {
  auto instrument = table().FindInstrument(object);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  std::lock_guard<std::mutex> guard(instrument->lock);
  switch (attribute) {
    case VI_ATTR_TMO_VALUE:
      // VI_TMO_INFINITE (0xFFFFFFFF) and anything beyond a day are held to a day.
      instrument->timeoutMs = value > 86400000u ? 86400000 : static_cast<int>(value);
      return VI_SUCCESS;
    case VI_ATTR_TERMCHAR:
      if (value > 0xFF) return VI_ERROR_NSUP_ATTR_STATE;
      instrument->termChar = static_cast<ViByte>(value);
      return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN:
      instrument->endAtTermChar = value != 0;
      return VI_SUCCESS;
    case VI_ATTR_ASRL_BAUD:
      if (!instrument->link || value > 4000000) return VI_ERROR_NSUP_ATTR_STATE;
      return instrument->link->SetBaud(static_cast<int>(value)) ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
    default:
      return VI_ERROR_NSUP_ATTR;
  }
}

VISALAYER_API ViStatus viRead(ViSession session, ViByte* buffer, ViUInt32 count, ViUInt32* countRead) {
  if (countRead) *countRead = 0;
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  if (!buffer && count > 0) return VI_ERROR_USER_BUF;
  std::lock_guard<std::mutex> guard(instrument->lock);
  if (!instrument->link) return VI_ERROR_INV_OBJECT;
  return instrument->link->Read(buffer, count, countRead, instrument->timeoutMs, instrument->endAtTermChar,
                                instrument->termChar);
}

VISALAYER_API ViStatus viWrite(ViSession session, const ViByte* buffer, ViUInt32 count,
                               ViUInt32* countWritten) {
  if (countWritten) *countWritten = 0;
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  if (!buffer && count > 0) return VI_ERROR_USER_BUF;
  std::lock_guard<std::mutex> guard(instrument->lock);
  if (!instrument->link) return VI_ERROR_INV_OBJECT;
  return instrument->link->Write(buffer, count, countWritten, instrument->timeoutMs);
}

VISALAYER_API ViStatus viFlush(ViSession session, ViUInt16 mask) {
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  std::lock_guard<std::mutex> guard(instrument->lock);
  // Writes go out at once; only the discard of buffered input has work to do
  // (VI_READ_BUF_DISCARD 0x04, VI_IO_IN_BUF_DISCARD 0x40).
  if ((mask & 0x44) && instrument->link) instrument->link->Clear();
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viClear(ViSession session) {
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  std::lock_guard<std::mutex> guard(instrument->lock);
  if (instrument->link) instrument->link->Clear();
  return VI_SUCCESS;
}

VISALAYER_API ViStatus viSetBuf(ViSession session, ViUInt16, ViUInt32) {
  return table().FindInstrument(session) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

VISALAYER_API ViStatus viPrintf(ViSession session, const char* format, ...) {
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  std::string text;
  va_list arguments;
  va_start(arguments, format);
  const bool formatted = visalayer::FormatArguments(format, &arguments, &text);
  va_end(arguments);
  if (!formatted) return VI_ERROR_INV_FMT;
  std::lock_guard<std::mutex> guard(instrument->lock);
  return writeText(*instrument, text);
}

VISALAYER_API ViStatus viScanf(ViSession session, const char* format, ...) {
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  std::lock_guard<std::mutex> guard(instrument->lock);
  std::string line;
  const ViStatus status = readLine(*instrument, &line);
  if (status < 0) return status;
  va_list arguments;
  va_start(arguments, format);
  const ViStatus scanned = scanLine(line, format, &arguments);
  va_end(arguments);
  return scanned;
}

VISALAYER_API ViStatus viQueryf(ViSession session, const char* writeFormat, const char* readFormat, ...) {
  auto instrument = table().FindInstrument(session);
  if (!instrument) return VI_ERROR_INV_OBJECT;
  va_list arguments;
  va_start(arguments, readFormat);
  std::string text;
  if (!visalayer::FormatArguments(writeFormat, &arguments, &text)) {
    va_end(arguments);
    return VI_ERROR_INV_FMT;
  }
  std::lock_guard<std::mutex> guard(instrument->lock);
  ViStatus status = writeText(*instrument, text);
  std::string line;
  if (status >= 0) status = readLine(*instrument, &line);
  if (status >= 0) status = scanLine(line, readFormat, &arguments);
  va_end(arguments);
  return status;
}
