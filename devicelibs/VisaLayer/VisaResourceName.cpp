#include "VisaResourceName.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace visalayer {
namespace {

constexpr int kRawScpiPort = 5025;

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("::", start);
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  return fields;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  return ::strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

int parsePort(const std::string& text) {
  if (!allDigits(text) || text.size() > 5) return 0;
  const int port = std::atoi(text.c_str());
  return port >= 1 && port <= 65535 ? port : 0;
}

bool matchFrom(const char* pattern, const char* name) {
  for (;;) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
      for (const char* rest = name;; ++rest) {
        if (matchFrom(pattern + 1, rest)) return true;
        if (*rest == '\0') return false;
      }
    }
    if (*name == '\0') return false;
    if (*pattern != '?' &&
        std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
      return false;
    ++pattern;
    ++name;
  }
}

}  // namespace

VisaEndpoint ParseAliasTarget(const std::string& target) {
  VisaEndpoint endpoint;
  if (target.empty()) return endpoint;
  if (target[0] == '/') {
    const size_t space = target.find_first_of(" \t");
    endpoint.kind = VisaEndpoint::Serial;
    endpoint.path = target.substr(0, space);
    if (space != std::string::npos) {
      const std::string rate = target.substr(target.find_first_not_of(" \t", space));
      if (!allDigits(rate)) return VisaEndpoint();
      endpoint.baud = std::atoi(rate.c_str());
    }
    return endpoint;
  }
  const size_t colon = target.rfind(':');
  if (colon == std::string::npos || colon == 0) return endpoint;
  const int port = parsePort(target.substr(colon + 1));
  if (port == 0) return endpoint;
  endpoint.kind = VisaEndpoint::Tcp;
  endpoint.host = target.substr(0, colon);
  endpoint.port = port;
  return endpoint;
}

VisaEndpoint ResolveResource(const std::string& resource, const zqplatform::NameMap& aliases) {
  const bool instr =
      resource.size() >= 7 && ::strcasecmp(resource.c_str() + resource.size() - 7, "::INSTR") == 0;
  const std::string alias = zqplatform::lookUpName(aliases, resource);
  if (!alias.empty()) {
    VisaEndpoint endpoint = ParseAliasTarget(alias);
    endpoint.endAsLineFeed = instr && endpoint.kind != VisaEndpoint::None;
    return endpoint;
  }
  VisaEndpoint endpoint;
  if (!startsWithNoCase(resource, "TCPIP")) return endpoint;
  const std::vector<std::string> fields = splitFields(resource);
  const std::string board = fields[0].substr(5);
  if (!board.empty() && !allDigits(board)) return endpoint;
  if (fields.size() < 3 || fields[1].empty()) return endpoint;
  const std::string& last = fields.back();
  if (::strcasecmp(last.c_str(), "SOCKET") == 0) {
    if (fields.size() != 4) return endpoint;
    endpoint.port = parsePort(fields[2]);
    if (endpoint.port == 0) return endpoint;
  } else if (::strcasecmp(last.c_str(), "INSTR") == 0) {
    if (fields.size() > 4) return endpoint;
    endpoint.port = kRawScpiPort;
    endpoint.endAsLineFeed = true;
  } else {
    return endpoint;
  }
  endpoint.kind = VisaEndpoint::Tcp;
  endpoint.host = fields[1];
  return endpoint;
}

bool MatchesExpression(const std::string& expression, const std::string& name) {
  return matchFrom(expression.c_str(), name.c_str());
}

zqplatform::NameMap LoadAliasTable() {
  return zqplatform::readNameMapFile(zqplatform::userConfigFile("QRX_VISA_ALIASES", "VisaAliases.txt"));
}

}  // namespace visalayer
