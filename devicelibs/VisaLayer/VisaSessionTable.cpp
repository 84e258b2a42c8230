#include "VisaSessionTable.h"

VisaSessionTable& VisaSessionTable::Instance() {
  static VisaSessionTable table;
  return table;
}

ViSession VisaSessionTable::nextNumber() {
  do {
    ++counter_;
  } while (counter_ == 0 || managers_.count(counter_) || findLists_.count(counter_) ||
           instruments_.count(counter_));
  return counter_;
}

ViSession VisaSessionTable::AddManager() {
  std::lock_guard<std::mutex> guard(lock_);
  const ViSession session = nextNumber();
  managers_[session];
  return session;
}

bool VisaSessionTable::IsManager(ViSession session) {
  std::lock_guard<std::mutex> guard(lock_);
  return managers_.count(session) != 0;
}

ViSession VisaSessionTable::AddFindList(ViSession manager, FindList list) {
  std::lock_guard<std::mutex> guard(lock_);
  const ViSession session = nextNumber();
  findLists_[session] = std::move(list);
  if (auto owner = managers_.find(manager); owner != managers_.end()) owner->second.push_back(session);
  return session;
}

bool VisaSessionTable::NextFound(ViFindList list, std::string* name) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = findLists_.find(list);
  if (found == findLists_.end() || found->second.next >= found->second.names.size()) return false;
  *name = found->second.names[found->second.next++];
  return true;
}

ViSession VisaSessionTable::AddInstrument(ViSession manager, std::unique_ptr<VisaLink> link) {
  auto instrument = std::make_shared<Instrument>();
  instrument->link = std::move(link);
  std::lock_guard<std::mutex> guard(lock_);
  const ViSession session = nextNumber();
  instruments_[session] = instrument;
  if (auto owner = managers_.find(manager); owner != managers_.end()) owner->second.push_back(session);
  return session;
}

std::shared_ptr<VisaSessionTable::Instrument> VisaSessionTable::FindInstrument(ViSession session) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = instruments_.find(session);
  return found == instruments_.end() ? nullptr : found->second;
}

bool VisaSessionTable::Close(ViObject object) {
  std::vector<std::shared_ptr<Instrument>> closing;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (auto manager = managers_.find(object); manager != managers_.end()) {
      for (ViSession owned : manager->second) {
        findLists_.erase(owned);
        if (auto instrument = instruments_.find(owned); instrument != instruments_.end()) {
          closing.push_back(instrument->second);
          instruments_.erase(instrument);
        }
      }
      managers_.erase(manager);
      return true;
    }
    if (findLists_.erase(object)) return true;
    auto instrument = instruments_.find(object);
    if (instrument == instruments_.end()) return false;
    closing.push_back(instrument->second);
    instruments_.erase(instrument);
  }
  // The links close outside the table's lock, once a call in progress on
  // them has returned.
  for (auto& instrument : closing) {
    std::lock_guard<std::mutex> guard(instrument->lock);
    instrument->link.reset();
  }
  return true;
}
