#include "dso/link/ScpiDsoDevice.h"

#include <cstdlib>

#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoCommandLog.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/VisaTransport.h"

ScpiDsoDevice::ScpiDsoDevice(int brand) : brand_(brand) {}

ScpiDsoDevice::~ScpiDsoDevice() {
  if (transport_) transport_->Close();
  for (uint8_t*& buffer : channelBuffers_) {
    delete[] buffer;
    buffer = nullptr;
  }
  delete transport_;
}

IDsoTransport* ScpiDsoDevice::CreateTransport() { return new VisaTransport(brand_); }

QString ScpiDsoDevice::LogSource() const {
  if (transport_ && !transport_->Address().isEmpty()) return transport_->Address();
  if (!model_.isEmpty()) return model_;
  return "(dso)";
}

void ScpiDsoDevice::Note(const QString& text) const { DsoCommandLog::Instance().LogNote(LogSource(), text); }

bool ScpiDsoDevice::Open(const DsoOpenSettings& settings) {
  Close();
  if (!FindDsoBrand(brand_)) {
    errorCode_ = 1;
    return false;
  }
  if (!transport_) transport_ = CreateTransport();
  if (!transport_) {
    errorCode_ = 1;
    return false;
  }
  DsoConnectSettings connection = settings.connection;
  connection.kind = ResolveConnectionKind(brand_, connection.kind);
  if (!transport_->Connect(connection, this)) {
    errorCode_ = transport_->FailureKind();
    state_ = DsoStateError;
    return false;
  }
  identity_ = transport_->Identity();
  const QStringList fields = identity_.split(',');
  model_ = fields.size() < 2 ? identity_ : fields.at(1).trimmed();
  if (!ProbeInstrument()) {
    errorCode_ = 1;
    transport_->Close();
    state_ = DsoStateError;
    return false;
  }
  probedChannelCount_ = channelCount_;
  DsoFlow stored;
  QString ignored;
  if (LoadStoredFlow(brand_, stored, ignored) && stored.channels > 0 &&
      stored.channels != probedChannelCount_) {
    Note(QString("channel count forced to %1 by the stored flow (probed %2)")
             .arg(stored.channels)
             .arg(probedChannelCount_));
    channelCount_ = stored.channels;
  }
  forcedSampleFormat_ = 0;
  sampleFormatNoted_ = false;
  DsoFlow again;
  if (LoadStoredFlow(brand_, again, ignored) && again.sampleFormat != 0) {
    if (UsesByteSamples()) {
      forcedSampleFormat_ = again.sampleFormat;
      Note(
          QString("sample format forced to %1 by the stored flow").arg(SampleFormatName(again.sampleFormat)));
    } else {
      Note(QString("sample format forced to %1 by the stored flow, but this brand does not use 8-bit samples "
                   "- ignored")
               .arg(SampleFormatName(again.sampleFormat)));
    }
  }
  errorCode_ = 0;
  state_ = DsoStateIdle;
  open_ = true;
  return true;
}

void ScpiDsoDevice::Close() {
  if (transport_) transport_->Close();
  open_ = false;
  setUp_ = false;
  state_ = DsoStateIdle;
}

bool ScpiDsoDevice::IsOpen() const { return open_ && transport_ && transport_->IsOpen(); }

void ScpiDsoDevice::FinishCapture() {
  setUp_ = false;
  armed_ = false;
  state_ = DsoStateIdle;
}

QString ScpiDsoDevice::ErrorText() const {
  if (errorCode_ == 0) return QString();
  if (transport_) return transport_->FailureText();
  return QString("DSO error %1").arg(errorCode_);
}

bool ScpiDsoDevice::SendCommand(const char* command) { return transport_ && transport_->Write(command); }

bool ScpiDsoDevice::QueryText(const char* command, QString& text) {
  if (!transport_) return false;
  char buffer[512] = {};
  const int count = transport_->Query(command, buffer, sizeof(buffer));
  if (count < 0) return false;
  text = QString::fromLatin1(buffer, count).trimmed();
  return !text.isEmpty();
}

bool ScpiDsoDevice::QueryNumber(const char* command, double& value) {
  QString text;
  if (!QueryText(command, text)) return false;
  bool isNumber = false;
  const double parsed = text.toDouble(&isNumber);
  if (!isNumber) return false;
  value = parsed;
  return true;
}

bool ScpiDsoDevice::QueryNumberEither(const char* first, const char* second, double& value) {
  return QueryNumber(first, value) || QueryNumber(second, value);
}

bool ScpiDsoDevice::QueryInt(const char* command, int& value) {
  double number = 0;
  if (!QueryNumber(command, number)) return false;
  value = static_cast<int>(number);
  return true;
}

bool ScpiDsoDevice::WriteAndVerify(const char* setCommand, const char* queryCommand,
                                   const QString& expected) {
  if (!SendCommand(setCommand)) return false;
  QString reply;
  return QueryText(queryCommand, reply) && reply.contains(expected, Qt::CaseInsensitive);
}

bool ScpiDsoDevice::ArmWith(const char* command) {
  if (!IsOpen() || !command) return false;
  state_ = DsoStateSetUp;
  if (!SendCommand(command)) {
    state_ = DsoStateError;
    return false;
  }
  armed_ = true;
  state_ = DsoStateArmed;
  return true;
}
