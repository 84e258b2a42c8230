#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "dso/link/DsoFlow.h"
#include "dso/link/IDsoDevice.h"
#include "dso/link/IDsoTransport.h"
#include "dso/link/IIdnMatcher.h"

// The generic SCPI oscilloscope: owns one transport, identifies the
// instrument through its "*IDN?" answer, and carries what the brand devices
// share: text and number queries, IEEE 488.2 definite-length blocks, the
// error queue, channel probing, a trigger-mode setter that checks what the
// instrument took, sample-format normalisation, per-channel sample buffers
// and the user's command flows. Brands supply Matches, ProbeInstrument and
// the capture cycle.
class ScpiDsoDevice : public IDsoDevice, public IIdnMatcher {
 public:
  explicit ScpiDsoDevice(int brand);
  ~ScpiDsoDevice() override;
  ScpiDsoDevice(const ScpiDsoDevice&) = delete;
  ScpiDsoDevice& operator=(const ScpiDsoDevice&) = delete;

  bool Open(const DsoOpenSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  QString ModelName() const override { return model_; }
  int ChannelCount() const override { return channelCount_; }
  int ProbedChannelCount() const override { return probedChannelCount_; }
  int Brand() const override { return brand_; }
  int64_t SampleRate() const override { return sampleRate_; }
  void RunUserFlow(int phase) override;
  void FinishCapture() override;
  bool IsSetUp() const override { return setUp_; }
  int LastError() const override { return errorCode_; }
  QString ErrorText() const override;

  virtual IDsoTransport* CreateTransport();
  virtual bool ProbeInstrument() = 0;
  virtual bool UsesByteSamples() const { return true; }

  QString Identity() const { return identity_; }
  IDsoTransport* Transport() const { return transport_; }
  int State() const { return state_; }
  QString AcceptedTriggerModeCommand() const { return acceptedTriggerMode_; }

  bool SendCommand(const char* command);
  bool QueryText(const char* command, QString& text);
  bool QueryNumber(const char* command, double& value);
  bool QueryNumberEither(const char* first, const char* second, double& value);
  bool QueryInt(const char* command, int& value);
  bool WriteAndVerify(const char* setCommand, const char* queryCommand, const QString& expected);
  bool ArmWith(const char* command);
  // One definite-length block into buffer: the bytes stored, or -1.
  int64_t ReadBlock(uint8_t* buffer, int64_t capacity, int64_t& declaredLength, int maxPreamble,
                    QByteArray* preamble = nullptr);
  void DrainBytes(int64_t count);
  QStringList ReadErrorQueue(int maximum);
  int CountChannels(const char* pattern);
  int CountChannelsVerified(const char* pattern);
  int CountChannelsAnswering(const char* pattern);
  uint32_t ChannelOnMask(const char* pattern, int count);
  bool SetTriggerModeVerified(const QStringList& candidates, const char* query);
  uint8_t* ChannelBuffer(int index, int size);
  void NormalizeSamples(uint8_t* bytes, int64_t length, bool instrumentSigned);
  QString LogSource() const;

 protected:
  void Note(const QString& text) const;
  void SetState(int state) { state_ = state; }
  // ProbeInstrument stores the channels it found here.
  void SetChannelCount(int count) { channelCount_ = count; }
  void SetSampleRate(int64_t rate) { sampleRate_ = rate; }
  void SetSampleInterval(double seconds) { sampleInterval_ = seconds; }
  double SampleInterval() const { return sampleInterval_; }
  void SetErrorCode(int code) { errorCode_ = code; }
  void SetSetUp(bool on) { setUp_ = on; }
  bool Armed() const { return armed_; }
  int ForcedSampleFormat() const { return forcedSampleFormat_; }

 private:
  int64_t blockFailed(const QString& reason);
  void executeFlowStep(int phase, int number, const DsoFlowStep& step);
  int countChannelsWith(const char* pattern, bool anyAnswer);
  static bool firstFieldIsZero(const QString& reply);

  IDsoTransport* transport_ = nullptr;
  int brand_;
  QString identity_;
  QString model_;
  int channelCount_ = 0;
  int probedChannelCount_ = 0;
  int64_t sampleRate_ = 0;
  double sampleInterval_ = 0;
  QString acceptedTriggerMode_;
  bool open_ = false;
  bool setUp_ = false;
  int errorCode_ = 0;
  int state_ = DsoStateIdle;
  bool armed_ = false;
  DsoFlow userFlow_;
  bool userFlowLoaded_ = false;
  int forcedSampleFormat_ = 0;
  bool sampleFormatNoted_ = false;
  uint8_t* channelBuffers_[12] = {};
  int channelBufferSizes_[12] = {};
};
