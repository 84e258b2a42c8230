#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "dso/link/IDsoTransport.h"
#include "dso/link/VisaLibrary.h"
#include "dso/link/VisaScanEntry.h"

// The transport over a VISA implementation: loads the brand's VISA library
// (the user's choice first), finds the instrument by a USB search, a LAN or
// serial resource string, checks its identity, and then writes commands and
// reads replies and blocks, each as a step of the activity model, refusing
// to start one while the user asks for an interrupt.
class VisaTransport : public IDsoTransport {
 public:
  enum Failure { None = 0, NoInstrument = 1, NoVisa = 2 };
  static constexpr int kOpenTimeoutMs = 5000;

  explicit VisaTransport(int brand);
  ~VisaTransport() override;

  bool Connect(const DsoConnectSettings& settings, IIdnMatcher* matcher) override;
  void Close() override;
  bool IsOpen() const override { return instrument_ != 0; }
  bool Write(const char* command) override;
  int ReadReply(char* buffer, int size) override;
  int Query(const char* command, char* buffer, int size) override;
  int ReadRaw(char* buffer, int size) override;
  void Resync() override;
  int SetTimeout(int milliseconds) override;
  QString Address() const override { return address_; }
  QString Identity() const override { return identity_; }
  int FailureKind() const override { return failureKind_; }
  QString FailureText() const override;

  QString LibraryName() const { return visa_.LibraryName(); }
  // The I/O time-out set when a session opens (5000 ms); tests shorten it
  // so that a silent instrument is given up quickly.
  void SetOpenTimeout(int milliseconds) { openTimeoutMs_ = milliseconds; }
  QStringList Candidates() const { return candidates_; }
  bool SerialFallback() const { return serialFallback_; }
  QList<VisaScanEntry> ScanList() const { return scanList_; }
  int LastStatus() const { return lastStatus_; }

 private:
  bool usbScan(IIdnMatcher* matcher);
  bool serialFallbackScan(IIdnMatcher* matcher);
  bool openAndIdentify(const QString& resource, IIdnMatcher* matcher);
  QString askIdentity(uint32_t session);

  VisaLibrary visa_;
  QStringList candidates_;
  bool serialFallback_ = false;
  uint32_t manager_ = 0;
  uint32_t instrument_ = 0;
  bool managerOpened_ = false;
  QString address_;
  QString identity_;
  int failureKind_ = None;
  int lastStatus_ = 0;
  int openTimeoutMs_ = kOpenTimeoutMs;
  QList<VisaScanEntry> scanList_;
};
