#pragma once

// Base of the decoders that build a report from their own item lists.
class paBuildReport {
 public:
  virtual ~paBuildReport() = default;
  virtual void Prepare() {}
};
