#include "dso/link/DsoFlowStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/WorkDirectories.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoBuiltInFlows.h"
#include "dso/link/DsoFlowFile.h"

namespace {

QString fileBrandName(int brand, const QString& unknown) {
  const DsoBrandInfo* info = FindDsoBrand(brand);
  QString name = info ? QString::fromLatin1(info->name) : unknown;
  name.replace(' ', '_');
  name.remove('&');
  return name;
}

// The brand's stored flow, or its built-in flow when there is no usable one.
DsoFlow storedOrBuiltIn(int brand) {
  DsoFlow flow;
  QString ignored;
  if (!LoadStoredFlow(brand, flow, ignored)) flow = BuiltInFlow(brand);
  flow.brand = brand;
  return flow;
}

}  // namespace

QString FlowFolder() { return QDir(GetWorkingDirectory()).filePath("DsoFlow"); }

QString FlowFilePath(int brand) {
  return QDir(FlowFolder())
      .filePath(QString("DsoFlow_%1.json").arg(fileBrandName(brand, QString("Brand%1").arg(brand))));
}

QString FlowExportFileName(int brand) {
  return QString("DsoFlow_%1_%2.json")
      .arg(fileBrandName(brand, "Dso"), QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss"));
}

bool StoredFlowExists(int brand) { return QFileInfo::exists(FlowFilePath(brand)); }

bool LoadStoredFlow(int brand, DsoFlow& flow, QString& errorText) {
  const QString path = FlowFilePath(brand);
  if (!QFileInfo::exists(path)) {
    errorText = "No stored flow for this brand.";
    return false;
  }
  DsoFlow fresh;
  if (!ReadFlowFile(fresh, path, errorText)) return false;
  if (fresh.IsEmpty()) {
    errorText = "Stored flow has no steps.";
    return false;
  }
  fresh.brand = brand;
  flow = fresh;
  return true;
}

bool StoreFlowChannelCount(int brand, int count, QString& errorText) {
  if (static_cast<unsigned>(count) > 8u) {
    errorText = QString("Channel count %1 is out of range.").arg(count);
    return false;
  }
  DsoFlow flow = storedOrBuiltIn(brand);
  if (flow.channels == count) {
    errorText.clear();
    return true;
  }
  flow.channels = count;
  return flow.SaveStored(errorText);
}

bool StoreFlowSampleFormat(int brand, int format, QString& errorText) {
  DsoFlow flow = storedOrBuiltIn(brand);
  if (flow.sampleFormat == format) {
    errorText.clear();
    return true;
  }
  flow.sampleFormat = format;
  return flow.SaveStored(errorText);
}

int StoredFlowChannelCount(int brand) {
  DsoFlow flow;
  QString ignored;
  return LoadStoredFlow(brand, flow, ignored) ? flow.channels : 0;
}

int StoredFlowSampleFormat(int brand) {
  DsoFlow flow;
  QString ignored;
  return LoadStoredFlow(brand, flow, ignored) ? flow.sampleFormat : 0;
}
