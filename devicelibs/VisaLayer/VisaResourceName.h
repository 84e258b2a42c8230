#pragma once

#include <string>

#include "VisaEndpoint.h"
#include "zqplatform/NameMapFile.h"

// Resource names of the VISA-style library. A resource listed in the alias
// table goes where its entry says; otherwise TCPIP resources are read from
// their name (SOCKET: the given port, INSTR: raw SCPI on 5025) and every other
// resource is unknown.
namespace visalayer {

// Endpoint of resource; kind None when the name cannot be opened.
VisaEndpoint ResolveResource(const std::string& resource, const zqplatform::NameMap& aliases);

// An alias target: "host:port" or "<path> [baud]" (a path starts with "/").
VisaEndpoint ParseAliasTarget(const std::string& target);

// A VISA search expression against a name: "?" one character, "*" any run
// (also empty), letters without regard to case. Only the forms that VISA
// searches use in practice are understood ("USB?*INSTR", "?*").
bool MatchesExpression(const std::string& expression, const std::string& name);

// The table of the current user (see VisaAliasTable in the README).
zqplatform::NameMap LoadAliasTable();

}  // namespace visalayer
