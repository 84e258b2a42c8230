#pragma once

class eSPIDecoder;

// The plug-in library's application object: one static instance whose two
// operations create the library-wide decoder context when the library is
// loaded and destroy it when it is unloaded.
class CZqeSPIApp {
 public:
  CZqeSPIApp();
  ~CZqeSPIApp();

  virtual int InitInstance();
  virtual int ExitInstance();

  // The context Analysis uses; made on first use when missing.
  static eSPIDecoder& SharedDecoder();
};
