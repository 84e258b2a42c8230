#pragma once

#include <cstdint>

#include "ZqLARunEntryList.h"

class QLibrary;

// The table of the 123 entry points of the device run library
// (libZqLARunWL64.so), bound by name in a fixed order when the library is
// loaded, and thin forwarders named after the exports that the rest of the
// program calls. Every other part of the program reaches the analyzer only
// through this table. The table, the names and the forwarders come from the
// run library's entry list. A null entry means the library lacks the
// export: its forwarder then returns the entry's missing value (the zero
// value of its result; CheckID: true). Every forwarder tests the entry: one
// compare costs nothing beside a USB transfer and turns a call on an unbound
// table into a failure instead of a crash.
class DeviceApi {
 public:
  // Log callback the library writes through: level, zero-terminated text,
  // call-site number.
  using SystemLogCallback = ::SystemLogCallback;

#define ZQ_DEVICE_API_COUNT(kind, result, name, parameters, arguments, missing) +1
  static constexpr int kEntryCount = 0 ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_COUNT);
#undef ZQ_DEVICE_API_COUNT

  struct Table {
#define ZQ_DEVICE_API_MEMBER(kind, result, name, parameters, arguments, missing) \
  result(*name) parameters = nullptr;
    ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_MEMBER)
#undef ZQ_DEVICE_API_MEMBER
  };

  static Table table;

  // The export names in binding order.
  static const char* const kEntryNames[kEntryCount];
  // The entry of binding position i as an untyped pointer (null when unbound).
  static void* Entry(int i);

  // Resolves the entries in binding order; Init and Close only for the
  // primary library (null with the fallback).
  static void Bind(QLibrary& library, bool primary);
  // Sets every entry to null.
  static void Clear();

  // Forwarders.
#define ZQ_DEVICE_API_FORWARDER(kind, result, name, parameters, arguments, missing) \
  static result name parameters;
  ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_FORWARDER)
#undef ZQ_DEVICE_API_FORWARDER
};
