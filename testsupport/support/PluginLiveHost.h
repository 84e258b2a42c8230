#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DecoderPluginApi.h"

// The host side of live decoding for plug-in tests: the callback table over
// two vectors (list 0 the times, list 1 the item words), the live sample
// lookup and the live report sink. Reading past the items it holds asks the
// plug-in to stop (the abort flag), as a host whose capture ended would.
class PluginLiveHost {
 public:
  std::vector<int64_t> times;
  std::vector<uint32_t> words;
  std::vector<std::pair<int64_t, std::string>> rows;  // id -1: the header
  int created = 0;
  int32_t abort = 0;

  // Binds cfg to this host: live handle, lookup (through the test's own
  // lookup function), report sink and abort flag.
  void Bind(_PLUGINCFG& cfg, HostLookupSampleFn lookup) {
    lookup_ = lookup;
    cfg.liveHandle = this;
    cfg.abortFlag = &abort;
    cfg.listPosition = [](void* h, int64_t sample, void* out) { return of(h).lookup_(sample, out); };
    cfg.reportSink = [](void* h, int64_t id, const char* text, int32_t length) -> PluginBool {
      if (text) of(h).rows.push_back({id, std::string(text, size_t(length))});
      return 1;
    };
  }

  PluginCallbackTable Table() {
    PluginCallbackTable table = {};
    table.handle = this;
    table.listCreate = [](void* h, int32_t, int32_t) { ++of(h).created; };
    table.listClear = [](void* h, int32_t id) { of(h).Clear(id); };
    table.listClearChecked = [](void* h, int32_t id) -> PluginBool {
      of(h).Clear(id);
      return 1;
    };
    table.listCount = [](void* h, int32_t id) { return of(h).Count(id); };
    table.listCount2 = table.listCount;
    table.listIsEmpty = [](void* h, int32_t id) -> PluginBool { return of(h).Count(id) == 0; };
    table.listAppend = [](void* h, int32_t id, const void* e) -> const void* {
      if (id == 0)
        of(h).times.push_back(*static_cast<const int64_t*>(e));
      else
        of(h).words.push_back(*static_cast<const uint32_t*>(e));
      return e;
    };
    table.listAt = [](void* h, int32_t id, int64_t i) -> const void* {
      PluginLiveHost& host = of(h);
      if (i + 1 >= host.Count(id)) host.abort = 1;
      if (i < 0 || i >= host.Count(id)) return nullptr;
      return id == 0 ? static_cast<const void*>(&host.times[size_t(i)])
                     : static_cast<const void*>(&host.words[size_t(i)]);
    };
    table.listLast = [](void* h, int32_t id) -> const void* {
      PluginLiveHost& host = of(h);
      if (host.Count(id) == 0) return nullptr;
      return id == 0 ? static_cast<const void*>(&host.times.back())
                     : static_cast<const void*>(&host.words.back());
    };
    table.nothing = [](void*) -> int64_t { return 0; };
    return table;
  }

  static PluginLiveHost& of(void* h) { return *static_cast<PluginLiveHost*>(h); }

 private:
  void Clear(int32_t id) {
    if (id == 0)
      times.clear();
    else
      words.clear();
  }
  int64_t Count(int32_t id) const { return int64_t(id == 0 ? times.size() : words.size()); }

  HostLookupSampleFn lookup_ = nullptr;
};
