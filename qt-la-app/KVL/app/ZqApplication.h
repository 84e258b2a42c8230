#pragma once

#include <QApplication>

#include "app/JsonConfigTypeTable.h"

class ZqApplicationPrivate;
class ZqVISA;

// The program's application object. Every start runs as an instance of its
// own; while an instance runs it holds the one-byte shared-memory marker
// "Telvo_QRX". It owns the objects that live exactly as long as the process,
// the remote-control server among them.
class ZqApplication : public QApplication {
  Q_OBJECT
 public:
  ZqApplication(int& argc, char** argv);
  ~ZqApplication() override;

  JsonConfigTypeSet& ConfigTypeTable();
  // The remote-control server "Telvo_QRX".
  ZqVISA* server() const;
  // Whether this instance created the marker (false when another instance
  // holds it).
  bool HoldsMarker() const;

 private:
  ZqApplicationPrivate* d_;
};
