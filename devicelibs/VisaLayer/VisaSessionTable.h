#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VisaLayer.h"
#include "VisaLink.h"

// The sessions of the VISA-style library: resource managers, find lists and
// instrument sessions, each with a number unique in the process. Every
// instrument session has its own lock, so two sessions work in parallel and
// calls on one session are serialised; the table's lock is held only to
// look a session up.
class VisaSessionTable {
 public:
  struct Instrument {
    std::mutex lock;
    std::unique_ptr<VisaLink> link;
    int timeoutMs = 2000;
    bool endAtTermChar = true;
    ViByte termChar = '\n';
  };
  struct FindList {
    std::vector<std::string> names;
    size_t next = 1;
  };

  static VisaSessionTable& Instance();

  ViSession AddManager();
  bool IsManager(ViSession session);
  ViSession AddFindList(ViSession manager, FindList list);
  // The next name of a find list; false when the list is unknown or done.
  bool NextFound(ViFindList list, std::string* name);
  ViSession AddInstrument(ViSession manager, std::unique_ptr<VisaLink> link);
  std::shared_ptr<Instrument> FindInstrument(ViSession session);
  // Closes any kind of session; closing a manager closes what it opened.
  bool Close(ViObject object);

 private:
  ViSession nextNumber();

  std::mutex lock_;
  ViSession counter_ = 0;
  std::map<ViSession, std::vector<ViSession>> managers_;
  std::map<ViSession, FindList> findLists_;
  std::map<ViSession, std::shared_ptr<Instrument>> instruments_;
};
