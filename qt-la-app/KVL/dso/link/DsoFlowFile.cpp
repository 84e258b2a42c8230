#include "dso/link/DsoFlowFile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "dso/link/DsoBrandTable.h"

namespace {

// Flow files are a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestFlowFile = 16 * 1024 * 1024;

// A JSON number that is a whole 32-bit value; other values count as missing.
bool wholeNumber(const QJsonValue& value, int* out) {
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  if (std::floor(number) != number || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return false;
  *out = static_cast<int>(number);
  return true;
}

bool boolOr(const QJsonObject& object, const char* key, bool fallback) {
  const QJsonValue value = object.value(key);
  return value.isBool() ? value.toBool() : fallback;
}

QString stringOr(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(key);
  return value.isString() ? value.toString() : QString();
}

}  // namespace

QString PhaseKey(int index) {
  switch (index) {
    case 0:
      return "init";
    case 1:
      return "waitCapture";
    case 2:
      return "readData";
    default:
      return "unknown";
  }
}

int ParseSampleFormat(const QString& text) {
  const QString word = text.trimmed().toLower();
  if (word == "unsigned") return 1;
  if (word == "signed") return 2;
  return 0;
}

QString SampleFormatName(int format) {
  if (format == 1) return "unsigned";
  if (format == 2) return "signed";
  return "auto";
}

bool IsArmCommand(const QString& command) {
  const QString text = command.trimmed();
  if (text.startsWith("ACQUIRE:STOPAFTER", Qt::CaseInsensitive)) return true;
  for (const char* arm : {":SINGle", ":SING", "TRIG_MODE SINGLE"})
    if (text.compare(arm, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool ReadFlowFile(DsoFlow& flow, const QString& path, QString& errorText) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    errorText = QString("Cannot open file: %1").arg(path);
    return false;
  }
  if (file.size() > kLargestFlowFile) {
    errorText = QString("Not a valid flow file: %1").arg("the file is too large");
    return false;
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    errorText = QString("Not a valid flow file: %1")
                    .arg(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                      : QString("not a JSON object"));
    return false;
  }
  const QJsonObject top = document.object();
  int version = 0;
  if (!wholeNumber(top.value("version"), &version)) version = 0;
  if (version != 1) {
    errorText = QString("Unsupported flow file version: %1").arg(version);
    return false;
  }
  int channels = 0;
  flow.channels =
      wholeNumber(top.value("channels"), &channels) && channels >= 1 && channels <= 8 ? channels : 0;
  flow.sampleFormat = ParseSampleFormat(stringOr(top, "sampleFormat"));
  int brand = -1;
  if (wholeNumber(top.value("brandId"), &brand) && brand >= 0) flow.brand = brand;
  flow.ClearPhases();
  const QJsonObject phases = top.value("phases").toObject();
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) {
    for (const QJsonValue& element : phases.value(PhaseKey(phase)).toArray()) {
      const QJsonObject object = element.toObject();
      DsoFlowStep step;
      step.enabled = boolOr(object, "enabled", true);
      step.label = stringOr(object, "label");
      step.command = stringOr(object, "command");
      step.query = boolOr(object, "query", false);
      int delay = 100;
      step.delayMs = wholeNumber(object.value("delayMs"), &delay) ? delay : 100;
      step.expect = stringOr(object, "expect");
      step.allowSkip = boolOr(object, "allowSkip", false);
      if (!step.command.isEmpty()) flow.Phase(phase).append(step);
    }
  }
  errorText.clear();
  return true;
}

bool WriteFlowFile(const DsoFlow& flow, const QString& path, QString& errorText) {
  QJsonObject phases;
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) {
    QJsonArray steps;
    for (const DsoFlowStep& step : flow.Phase(phase)) {
      if (step.command.isEmpty()) continue;
      QJsonObject object;
      object["enabled"] = step.enabled;
      object["label"] = step.label;
      object["command"] = step.command;
      object["query"] = step.query;
      object["delayMs"] = step.delayMs;
      object["expect"] = step.expect;
      object["allowSkip"] = step.allowSkip;
      steps.append(object);
    }
    phases[PhaseKey(phase)] = steps;
  }
  const DsoBrandInfo* brand = FindDsoBrand(flow.brand);
  QJsonObject top;
  top["version"] = 1;
  top["brandId"] = flow.brand;
  top["channels"] = flow.channels;
  top["sampleFormat"] = SampleFormatName(flow.sampleFormat);
  top["brand"] = brand ? QString::fromLatin1(brand->name) : QString();
  top["saved"] = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
  top["phases"] = phases;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    errorText = QString("Cannot write to file: %1").arg(path);
    return false;
  }
  file.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
  file.close();
  if (file.error() != QFileDevice::NoError) {
    errorText = QString("Error while writing file: %1").arg(path);
    return false;
  }
  errorText.clear();
  return true;
}
