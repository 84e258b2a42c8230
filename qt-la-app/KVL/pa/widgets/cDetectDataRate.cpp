#include "pa/widgets/cDetectDataRate.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "device/DeviceApi.h"
#include "device/wfm/WfmDataStore.h"
#include "pa/framework/PADataRate.h"
#include "pa/framework/PAProtocolContext.h"

namespace {

constexpr int kQueueKiB = 2;
constexpr int kQueueDepth = 16;
constexpr int kMaxDrainPerPass = 32;
constexpr qint64 kAwayReportMs = 500;

int Slot() { return CurrentDeviceSlot; }

}  // namespace

QString FormatPicoseconds(quint64 ps) {
  if (ps < 1000) return QStringLiteral("%1 ps").arg(ps);
  struct Unit {
    quint64 scale;
    const char* name;
  };
  const Unit units[] = {{1000000000000ull, "S"}, {1000000000ull, "ms"}, {1000000ull, "us"}, {1000ull, "ns"}};
  for (const Unit& unit : units) {
    if (ps < unit.scale) continue;
    QString text = QString::number(double(ps) / double(unit.scale), 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text + QLatin1Char(' ') + QLatin1String(unit.name);
  }
  return QString();
}

cDetectDataRate::cDetectDataRate(QObject* sceneParent, QGraphicsView* preview, int emptyDrawStart,
                                 int detectionProtocol)
    : m_preview(preview), m_emptyDrawCount(emptyDrawStart), m_store(std::make_unique<WfmDataStore>()) {
  DetectionProtocol = detectionProtocol;
  m_store->Create();
  m_store->SetSampleBits(128);
  if (m_preview) {
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scene = new QGraphicsScene(sceneParent);
    m_preview->setScene(m_scene);
    m_pixmap = QPixmap(m_preview->size());
  }
}

cDetectDataRate::~cDetectDataRate() {
  SetAwaitingView(false);
  if (isRunning()) {
    m_stopRequested = true;
    Running = false;
    wait();
  }
  if (m_scene) {
    if (m_preview && m_preview->scene() == m_scene) m_preview->setScene(nullptr);
    delete m_scene;  // deletes the item with it
  }
}

void cDetectDataRate::SetAwaitingView(bool on) {
  QMutexLocker locker(&m_stateLock);
  m_awaitingView = on;
}

void cDetectDataRate::ClearAwaitingView() { SetAwaitingView(false); }

bool cDetectDataRate::AwaitingView() const {
  QMutexLocker locker(&m_stateLock);
  return m_awaitingView;
}

void cDetectDataRate::run() {
  QElapsedTimer away;
  away.start();
  Running = true;
  SetAwaitingView(true);
  emit sig_UpdateWaveformUI();
  msleep(10);
  if (Live()) {
    QMutexLocker locker(&m_deviceLock);
    ArmCapture();
  }
  bool wasConnected = true;
  while (Live()) {
    if (DeviceApi::paIsConnectDev(Slot()) < 0) {
      {
        QMutexLocker locker(&m_deviceLock);
        ReportedBitRate = -1;
      }
      if (wasConnected) SetAwaitingView(false);
      wasConnected = false;
      if (away.elapsed() >= kAwayReportMs) {
        away.restart();
        emit sig_UpdateWaveformUI();
      }
    } else {
      wasConnected = true;
      bool analysed = false;
      {
        QMutexLocker locker(&m_deviceLock);
        if (AwaitingView()) {
          for (int i = 0;
               i < kMaxDrainPerPass && Live() && DeviceApi::paReadQueueDataCnt(Slot()) > 0 && AwaitingView();
               ++i) {
            if (!ReadBlock(i == 0)) break;
          }
        } else {
          ReportedBitRate = Analyze(true);
          SetAwaitingView(true);
          analysed = true;
        }
      }
      if (analysed && Live()) emit sig_UpdateWaveformUI();
    }
    if (Live()) msleep(10);
  }
}

void cDetectDataRate::ArmCapture() {
  QByteArray block(kTriggerBlockBytes, '\0');
  const int slot = Slot();
  DetectedBitRate = -2;
  DeviceApi::paSetSampleRate(slot, kSampleRate);
  DeviceApi::paSetLAThresholdEx(slot, Threshold[0], 0);
  DeviceApi::paSendCmd(slot, 6, nullptr, 0);
  DeviceApi::paSetDDRParam(slot, 0, 1);
  DeviceApi::paSetDDRParam(slot, 2, 6);
  DeviceApi::paSetDDRParam(slot, 3, 0);
  DeviceApi::paEnablePureLAMode(slot, true);
  DeviceApi::paEnableLAMode(slot, false);
  DeviceApi::paEnableNoPAMode(slot, false);
  // The run library takes the state-mode values (3, then 2) as flags.
  DeviceApi::paSetStateMode(slot, true, true);
  DeviceApi::paSetStateMode(slot, false, true);
  // Channels 0-63 in the low mask, 64-127 in the high one: a plain
  // 1 << Channel would be undefined from channel 31 on.
  const int channel = Channel & 127;
  DeviceApi::paSetChMaskLo(slot, channel < 64 ? quint64(1) << channel : 0);
  DeviceApi::paSetChMaskHi(slot, channel >= 64 ? quint64(1) << (channel - 64) : 0);
  DeviceApi::paEnableExtPin(slot, false);
  DeviceApi::laSetTrigPos(slot, 0, 1);
  DeviceApi::paSetTrigDelay(slot, 0);
  DeviceApi::paSetBlockSize(slot, 2);
  DeviceApi::paSetTimeOutValue(slot, 500);
  DeviceApi::paSetPassCnt(slot, 0);
  block[8] = char(Channel & 0xFF);
  DeviceApi::paSendCmd(slot, 1, block.data(), kTriggerBlockBytes);
  if (Live()) DeviceApi::paInitReadQueue(slot, kQueueKiB, kQueueDepth);
}

bool cDetectDataRate::ReadBlock(bool first) {
  uint32_t* data = nullptr;
  int32_t length = 0;
  DeviceApi::paReadQueueData(Slot(), &data, &length);
  if (!data || !Live() || length <= 0) return false;
  m_rawBlock = QByteArray(reinterpret_cast<const char*>(data), length);
  m_blockHeld = true;
  if (first && Live()) {
    DeviceApi::paStop(Slot());
    DeviceApi::paInitReadQueue(Slot(), kQueueKiB, kQueueDepth);
  }
  return true;
}

int cDetectDataRate::Analyze(bool useHeld) {
  m_store->Clear();
  uint32_t* data = nullptr;
  int32_t length = 0;
  DeviceApi::paReadQueueData(Slot(), &data, &length);
  if (!Live()) return 0;
  QByteArray block;
  if (data && length > 0)
    block = QByteArray(reinterpret_cast<const char*>(data), length);
  else if (useHeld && m_blockHeld && !m_rawBlock.isEmpty())
    block = m_rawBlock;
  else
    return 0;
  // The head of a block is the capture's own header, not samples.
  const int skip = block.size() >= kSkippedHeadBytes ? kSkippedHeadBytes : 0;
  if (block.size() - skip <= 0) return 0;
  int protocol = DetectionProtocol;
  DetectedBitRate = DetectBitRateFromCapture(&protocol, m_store.get(),
                                             reinterpret_cast<const uchar*>(block.constData()) + skip,
                                             block.size() - skip, Channel, kSampleRate);
  if (Live()) {
    DeviceApi::paStop(Slot());
    DeviceApi::paInitReadQueue(Slot(), kQueueKiB, kQueueDepth);
  }
  m_blockHeld = false;
  return DetectedBitRate;
}

bool cDetectDataRate::StopAndWait() {
  m_stopRequested = true;
  Running = false;
  SetAwaitingView(false);
  // A device call in flight ends before the capture is stopped.
  while (!m_deviceLock.tryLock(5)) {
  }
  m_deviceLock.unlock();
  DeviceApi::paStop(Slot());
  while (!wait(10)) {
  }
  DeviceApi::paCloseReadQueue(Slot());
  return true;
}

void cDetectDataRate::DrawPreview(int bitRate, int n) {
  if (!m_scene || !m_preview) return;
  if (m_preview->size() != m_pixmap.size()) m_pixmap = QPixmap(m_preview->size());
  m_scene->clear();
  m_item = new QGraphicsPixmapItem;
  m_pixmap.fill(Qt::black);
  {
    QPainter painter(&m_pixmap);
    DrawTrace(painter, bitRate, n);
  }
  m_item->setPixmap(m_pixmap);
  m_scene->addItem(m_item);
}

void cDetectDataRate::DrawTrace(QPainter& painter, int bitRate, int n) {
  const int width = m_pixmap.width();
  const int height = m_pixmap.height() - 1;
  const int yHigh = 10;
  const int yLow = height - 11;
  QReadLocker locker(&m_store->lock);
  const qint64 count = m_store->Count();
  if (count < 2 || bitRate < 1) {
    painter.setPen(Qt::white);
    painter.drawLine(0, (height - 1) / 2, width, (height - 1) / 2);
    if (m_emptyDrawCount < 0 && (-m_emptyDrawCount) % 2 == 1) {
      const QImage question(QStringLiteral("://icon//res//XWT_Question.png"));
      painter.drawImage(width / 2 - question.width() / 2, (height - 21) / 2 - question.height() / 4,
                        question);
    }
    --m_emptyDrawCount;
    return;
  }
  m_emptyDrawCount = 2;
  const int channel = Channel & 127;
  auto level = [&](qint64 i) { return (m_store->SampleAt(i)[channel / 8] >> (channel % 8)) & 1; };
  const double span = 1e12 / double(bitRate) * 3.0 * n;
  const double perPixel = std::max(span / std::max(width, 1), 1e-9);
  const quint64 start = m_store->TimeStampAt(1);
  const quint64 end = start + quint64(span);
  QPolygon line;
  line.reserve(2 * width + 2);
  int current = level(1);
  auto y = [&](int bit) { return bit ? yHigh : yLow; };
  line << QPoint(0, y(current));
  int previousX = 0;
  quint64 previousEdge = start;
  const QFontMetrics metrics(painter.font());
  QPen trace(Qt::yellow);
  for (qint64 i = 2; i < count; ++i) {
    const quint64 t = m_store->TimeStampAt(i);
    if (t > end) break;
    const int bit = level(i);
    if (bit == current) continue;
    const int x = std::min(width, int(double(t - start) / perPixel));
    if (x > previousX + 10) {
      const QString text = FormatPicoseconds(t - previousEdge);
      if (metrics.horizontalAdvance(text) < x - previousX - 1) {
        painter.setPen(Qt::white);
        painter.drawText(QRect(previousX, 10, x - previousX, height - 22), Qt::AlignCenter, text);
      }
    }
    line << QPoint(x, y(current));
    line << QPoint(x, y(bit));
    current = bit;
    previousX = x;
    previousEdge = t;
    if (line.size() >= 2 * width) {
      painter.setPen(trace);
      painter.drawPolyline(line);
      const QPoint last = line.back();
      line.clear();
      line << last;
    }
  }
  line << QPoint(std::min(width, int((span + 2) / perPixel)), y(current));
  painter.setPen(trace);
  painter.drawPolyline(line);
}
