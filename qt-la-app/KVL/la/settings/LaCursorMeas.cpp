#include "la/settings/LaCursorMeas.h"

#include "core/EnvSettings.h"
#include "core/pagefile/zQDataStream.h"
#include "la/settings/LaCursorMeas_Unit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// The mode buttons' pictures: a pulse span, a square wave, three ticks.
QIcon ModeIcon(int mode) {
  QPixmap pix(20, 20);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 1.5));
  if (mode == 1) {
    p.drawLine(3, 4, 3, 16);
    p.drawLine(17, 4, 17, 16);
    p.drawLine(4, 10, 16, 10);
    p.drawLine(4, 10, 7, 7);
    p.drawLine(4, 10, 7, 13);
    p.drawLine(16, 10, 13, 7);
    p.drawLine(16, 10, 13, 13);
  } else if (mode == 0) {
    const QPoint wave[] = {{2, 15}, {6, 15}, {6, 5}, {10, 5}, {10, 15}, {14, 15}, {14, 5}, {18, 5}};
    p.drawPolyline(wave, 8);
  } else {
    p.drawLine(2, 16, 18, 16);
    for (int x : {4, 10, 16}) p.drawLine(x, 6, x, 16);
  }
  return QIcon(pix);
}

}  // namespace

LaCursorMeas::LaCursorMeas(QWidget* page) : QWidget(page) {
  setObjectName("LaCursorMeas");
  resize(466, 26);
  setCursor(Qt::ArrowCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  frCursorMeas = new QFrame(this);
  frCursorMeas->setObjectName("frCursorMeas");
  auto* hlFrame = new QHBoxLayout(frCursorMeas);
  hlFrame->setObjectName("hlFrame");
  hlFrame->setContentsMargins(0, 0, 0, 0);
  hlFrame->setSpacing(1);
  for (int i = 0; i < kUnitCount; ++i) {
    m_pUnits[i] = new LaCursorMeas_Unit(i, frCursorMeas);
    hlFrame->addWidget(m_pUnits[i]);
  }
  row->addWidget(frCursorMeas);
  auto button = [this, row](const char* name, int mode, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setIcon(ModeIcon(mode));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    row->addWidget(b);
    return b;
  };
  pbTime = button("pbTime", 1, tr("Time"));
  pbFreq = button("pbFreq", 0, tr("Frequency"));
  pbTrans = button("pbTrans", 2, tr("Sample Count"));
  QMetaObject::connectSlotsByName(this);
  SetCommonMode(1);
  UpdateUnitCount();
}

int LaCursorMeas::ShownUnitCount() const {
  int n = 0;
  for (LaCursorMeas_Unit* u : m_pUnits) n += u->isVisibleTo(this) ? 1 : 0;
  return n;
}

void LaCursorMeas::UpdateUnitCount() {
  const QVariant v = GetEnvSetting(kUnitCountOption);
  const int n = qBound(3, v.type() == QVariant::Int ? v.toInt() : 3, kUnitCount);
  for (int i = 0; i < kUnitCount; ++i) m_pUnits[i]->setVisible(i < n);
}

void LaCursorMeas::SetValueFont(const QFont& font) {
  for (LaCursorMeas_Unit* u : m_pUnits) u->SetValueFont(font);
}

void LaCursorMeas::onCursorUpdate(LPCURSOR_INFO lpCursorInfo) {
  for (LaCursorMeas_Unit* u : m_pUnits) u->SetCursorInfo(lpCursorInfo);
}

void LaCursorMeas::onCursorMoved() {
  for (LaCursorMeas_Unit* u : m_pUnits) u->UpdateValue();
}

void LaCursorMeas::SampleRateChanged(quint64 hz) {
  for (LaCursorMeas_Unit* u : m_pUnits) u->SetSampleRate(hz);
}

void LaCursorMeas::SetCommonMode(int mode) {
  m_iMode = mode;
  pbFreq->setChecked(mode == 0);
  pbTime->setChecked(mode == 1);
  pbTrans->setChecked(mode == 2);
  for (LaCursorMeas_Unit* u : m_pUnits) u->SetMode(mode);
}

void LaCursorMeas::on_pbFreq_clicked() { SetCommonMode(0); }

void LaCursorMeas::on_pbTime_clicked() { SetCommonMode(1); }

void LaCursorMeas::on_pbTrans_clicked() { SetCommonMode(2); }

void LaCursorMeas::SaveSettings(zQDataStream& stream) const {
  stream << qint32(m_iMode) << qint32(kUnitCount);
  for (LaCursorMeas_Unit* u : m_pUnits) {
    int first = 0, second = 0;
    u->GetCursors(&first, &second);
    stream << qint32(first) << qint32(second);
  }
}

void LaCursorMeas::LoadSettings(zQDataStream& stream) {
  qint32 mode = 1, count = 0;
  stream >> mode >> count;
  // Every pair of the section is read, so that what follows it stays in
  // step; pairs past the ten units are dropped.
  const quint32 total = quint32(count);
  m_iPendingCount = int(qMin<quint32>(total, kUnitCount));
  m_iPendingMode = mode;
  for (quint32 i = 0; i < total && stream.status() == QDataStream::Ok && !stream.atEnd(); ++i) {
    qint32 pair[2] = {0, 0};
    stream >> pair[0] >> pair[1];
    if (i >= quint32(kUnitCount)) continue;
    for (int k = 0; k < 2; ++k) m_iPendingPairs[i][k] = pair[k] >= 0 && pair[k] <= 25 ? pair[k] : 0;
  }
  m_fPending = true;
}

void LaCursorMeas::ApplyLoadedSettings() {
  if (!m_fPending) return;
  for (int i = 0; i < m_iPendingCount; ++i)
    m_pUnits[i]->SetCursors(m_iPendingPairs[i][0], m_iPendingPairs[i][1]);
  SetCommonMode(m_iPendingMode >= 0 && m_iPendingMode <= 2 ? m_iPendingMode : 1);
  m_fPending = false;
}
