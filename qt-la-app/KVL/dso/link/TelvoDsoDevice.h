#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include "dso/link/ITelvoCycleSettings.h"
#include "dso/link/ITelvoScpiPort.h"
#include "dso/link/LegacyDsoAdapter.h"

class ZqDso;

namespace DsoStackV2 {

// The generic stack's device for the maker's own oscilloscopes (brand 1),
// over the first-generation driver. When a capture carries oscilloscope
// settings it runs its own cycle: stop the instrument, apply the settings,
// read every one back into a set-up report, and arm one external-trigger
// single acquisition, which it then follows through the status byte.
class TelvoDsoDevice : public LegacyDsoAdapter {
 public:
  // Error codes besides the driver's.
  static constexpr int kSettingsFailed = 31233;
  static constexpr int kUnsupportedModel = 31234;
  static constexpr int kLibraryNotReady = 31235;
  static constexpr int kRollMode = 31236;
  static constexpr int kCycleFailed = 31237;

  class ScpiPort : public ITelvoScpiPort {
   public:
    ScpiPort();
    bool Send(const QString& command) override;
    bool Query(const QString& command, QByteArray& reply) override;
    void Sleep(int ms) override;
    int64_t ElapsedMs() override;

   private:
    QElapsedTimer clock_;
  };

  class PxCycleSettings : public ITelvoCycleSettings {
   public:
    PxCycleSettings(TelvoDsoDevice& device, const DsoCaptureSetup& setup, ITelvoScpiPort& port)
        : device_(device), setup_(setup), port_(port) {}
    bool Apply(QString* errorText) override;

   private:
    TelvoDsoDevice& device_;
    const DsoCaptureSetup& setup_;
    ITelvoScpiPort& port_;
  };

  TelvoDsoDevice();

  bool Open(const DsoOpenSettings& settings) override;
  void Close() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  int PollState() override;
  bool Stop() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;
  bool HasSetupReport() const override { return true; }
  bool GetSetupReport(DsoSetupReport& report) const override;
  QString ErrorText() const override;

  // The cycle: 0 armed, 1 roll mode, 2 status unreadable, 3 did not stop,
  // 4 settings failed, 5 arming refused.
  int RunPxCycle(ITelvoScpiPort& port, ITelvoCycleSettings& settings, int timeoutMs);
  // Waits until the status byte reports stopped, sending RUNSTOP once when
  // the instrument runs; status -1 when none is at hand.
  bool WaitForStop(ITelvoScpiPort& port, int status, int timeoutMs, bool force);
  // Applies a set-up's oscilloscope settings and reads them back.
  bool ApplySettings(ITelvoScpiPort& port, const DsoCaptureSetup& setup);
  QString CycleText() const { return cycleText_; }
  bool ArmedByCycle() const { return armedByCycle_; }
  bool RunstopSent() const { return runstopSent_; }

  // The number in a reply ending in one of the units (without regard to
  // case), times the unit's factor; the whole reply without a unit.
  struct Unit {
    const char* name;
    double factor;
  };
  static bool ParseWithUnits(const QByteArray& reply, const Unit* units, int count, double* value);

 private:
  ZqDso* zq() const;
  int readStatus(ITelvoScpiPort& port);
  bool send(ITelvoScpiPort& port, const QString& command);
  void readBack(ITelvoScpiPort& port, const DsoCaptureSetup& setup);
  void verifyTriggerPosition(ITelvoScpiPort& port, double position, bool resent);
  void mismatch(uint32_t bit, const QString& query, const QString& set, const QByteArray& reply,
                const QString& suffix = QString());
  void failure(uint32_t bit, const QString& query, const QByteArray& reply,
               const QString& suffix = QString());
  void clearCycleFlags();

  QString errorText_;
  QString unsupportedText_;
  DsoSetupReport report_;
  bool pxActive_ = false;
  bool armedByCycle_ = false;
  bool runstopSent_ = false;
  QString cycleText_;
  bool settingsFailed_ = false;
  int64_t scaleSent_ = 0;
};

}  // namespace DsoStackV2
