#pragma once

#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/filter/EthFilterFields.h"

#include <QString>
#include <mutex>

#include <memory>

// The display filter a protocol-analyzer filter owns. The mutex guards only
// the pointer: evaluation runs on a snapshot without the lock, so a Compile
// during evaluation never frees an expression in use.
class EthDisplayFilter {
 public:
  bool Compile(const QString& text, char* buffer, int buffer_size, QString& error);
  void CompileFromBuffer(char* buffer, int buffer_size);
  std::shared_ptr<const EthDisplayFilterExpr> Snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const EthDisplayFilterExpr> current_;
};
