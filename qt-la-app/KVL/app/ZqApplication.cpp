#include "app/ZqApplication.h"

#include "app/ZqApplicationPrivate.h"
#include "widgets/UserNoticeBoxes.h"

namespace {
const char kInstanceName[] = "Telvo_QRX";
}

ZqApplicationPrivate::ZqApplicationPrivate(ZqApplication* owner_) : owner(owner_) {
  server = std::make_unique<ZqVISA>(kInstanceName);
  marker = std::make_unique<QSharedMemory>(kInstanceName);
  if (!marker->create(1, QSharedMemory::ReadOnly)) marker.reset();
  configTypes = std::make_unique<JsonConfigTypeSet>();
  configTypes->table = JsonConfigTypeTable;
  configTypes->count = JsonConfigTypeCount;
}

ZqApplication::ZqApplication(int& argc, char** argv)
    : QApplication(argc, argv), d_(new ZqApplicationPrivate(this)) {
  InstallUserNoticeBoxes();
}

ZqApplication::~ZqApplication() { delete d_; }

JsonConfigTypeSet& ZqApplication::ConfigTypeTable() { return *d_->configTypes; }

ZqVISA* ZqApplication::server() const { return d_->server.get(); }

bool ZqApplication::HoldsMarker() const { return d_->marker != nullptr; }
