#include "pa/capture/cVoltChk.h"

#include "pa/capture/PaCaptureResources.h"
#include "pa/capture/VoltageConversions.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

cVoltChk::cVoltChk(const VoltageRange& range, QWidget* parent) : QDialog(parent), m_range(range) {
  InitPaCaptureResources();
  m_lowerImage = QPixmap(QStringLiteral(":/image/res/XRN/VC1.png"));
  m_upperImage = QPixmap(QStringLiteral(":/image/res/XRN/VC2.png"));
  BuildForm();
  RetranslateUi();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setMouseTracking(true);
  UpdateMarkerRects();
  UpdateRangeText();
}

void cVoltChk::BuildForm() {
  setObjectName(QStringLiteral("cVoltChk"));
  resize(767, 460);
  setFont(QFont(QStringLiteral("Arial"), 11));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  wdDraw = new QWidget(this);
  wdDraw->setObjectName(QStringLiteral("wdDraw"));
  // The dialog paints the scale over the area and takes its mouse events.
  wdDraw->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* drawLayout = new QVBoxLayout(wdDraw);
  drawLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  layout->addWidget(wdDraw, 1);

  auto* rangeRow = new QHBoxLayout;
  label = new QLabel(this);
  label->setObjectName(QStringLiteral("label"));
  label->setFont(QFont(QStringLiteral("Arial"), 10));
  m_ShowRange = new QLineEdit(this);
  m_ShowRange->setObjectName(QStringLiteral("m_ShowRange"));
  m_ShowRange->setReadOnly(true);
  rangeRow->addWidget(label);
  rangeRow->addWidget(m_ShowRange);
  rangeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addLayout(rangeRow);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  auto* buttons = new QHBoxLayout;
  bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_DEFAULT.png")), QString(), this);
  bnDefault->setObjectName(QStringLiteral("bnDefault"));
  bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), QString(), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), QString(), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  buttons->addWidget(bnDefault);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  layout->addLayout(buttons);
  QMetaObject::connectSlotsByName(this);
}

void cVoltChk::RetranslateUi() {
  setWindowTitle(tr("Voltage Range Settings"));
  label->setText(tr("Voltage Check Range: "));
  bnDefault->setText(tr("Default"));
  bnOK->setText(tr("OK"));
  bnCancel->setText(tr("Cancel"));
}

void cVoltChk::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

int cVoltChk::ValueToY(int value) const {
  const QRect area = wdDraw->geometry();
  const int span = Span();
  if (span == 0) return area.bottom() - 19;
  return int(double(area.bottom() - 19) -
             double(value - m_range.scaleMinimum) / double(span) * double(area.bottom() - area.top() - 39));
}

void cVoltChk::UpdateMarkerRects() {
  const int left = wdDraw->width() - 110;
  m_lowerRect = QRect(QPoint(0, 0), m_lowerImage.size());
  m_lowerRect.moveTopLeft(QPoint(left, ValueToY(m_range.lower) - m_lowerImage.height() / 2));
  m_upperRect = QRect(QPoint(0, 0), m_upperImage.size());
  m_upperRect.moveTopLeft(QPoint(left, ValueToY(m_range.upper) - m_upperImage.height() / 2));
}

void cVoltChk::UpdateRangeText() {
  const int low = std::min(m_range.lower, m_range.upper);
  const int high = std::max(m_range.lower, m_range.upper);
  m_ShowRange->setText(QStringLiteral(" %1 < VDD%2 < %3")
                           .arg(FormatVoltage(low))
                           .arg(m_range.railIndex + 1)
                           .arg(FormatVoltage(high)));
}

void cVoltChk::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const QRect area = wdDraw->geometry();
  const int width = wdDraw->width();
  painter.fillRect(area, Qt::black);

  const int yMax = ValueToY(m_range.scaleMaximum);
  const int yMin = ValueToY(m_range.scaleMinimum);
  const int yHigh = ValueToY(std::max(m_range.lower, m_range.upper));
  const int yLow = ValueToY(std::min(m_range.lower, m_range.upper));
  const QBrush hatch(Qt::red, Qt::FDiagPattern);
  painter.fillRect(QRect(QPoint(70, yMax), QPoint(width - 10, yHigh)), hatch);
  painter.fillRect(QRect(QPoint(70, yLow), QPoint(width - 10, yMin)), hatch);

  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(70, yMax, 70, yMin);
  painter.drawLine(70, yMin, width - 10, yMin);

  painter.setPen(QPen(Qt::green, 1));
  for (int v = m_range.scaleMinimum; v <= m_range.scaleMaximum; v += 50) {
    const int y = ValueToY(v);
    painter.drawLine(65, y, 75, y);
    painter.drawText(20, y, FormatVoltage(v));
  }

  const int bounds[2] = {m_range.upper, m_range.lower};
  const QPixmap* images[2] = {&m_upperImage, &m_lowerImage};
  for (int i = 0; i < 2; ++i) {
    const int y = ValueToY(bounds[i]);
    painter.setPen(QPen(QColor(204, 255, 204), 1));
    painter.drawLine(70, y, width - 110, y);
    painter.drawPixmap(width - 110, y - 16, *images[i]);
    painter.setPen(Qt::black);
    painter.drawText(width - 100, y + 7, FormatVoltage(bounds[i]));
  }
  UpdateRangeText();
}

void cVoltChk::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  UpdateMarkerRects();
}

void cVoltChk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateMarkerRects();
}

void cVoltChk::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (m_lowerRect.contains(event->pos()))
    m_drag = kDragLower;
  else if (m_upperRect.contains(event->pos()))
    m_drag = kDragUpper;
  else
    m_drag = kIdle;
  if (m_drag != kIdle) setCursor(Qt::ClosedHandCursor);
}

void cVoltChk::mouseMoveEvent(QMouseEvent* event) {
  if (m_drag == kIdle) {
    const bool over = m_lowerRect.contains(event->pos()) || m_upperRect.contains(event->pos());
    setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
    return;
  }
  setCursor(Qt::ClosedHandCursor);
  const QRect area = wdDraw->geometry();
  // In a window too small for the scale the two ends swap places.
  const int top = std::min(ValueToY(m_range.scaleMaximum), ValueToY(m_range.scaleMinimum));
  const int bottom = std::max(ValueToY(m_range.scaleMaximum), ValueToY(m_range.scaleMinimum));
  const int centre = std::clamp(event->pos().y(), top, bottom);
  QRect& rect = m_drag == kDragLower ? m_lowerRect : m_upperRect;
  rect.moveTop(centre - rect.height() / 2);
  const int height = area.bottom() - area.top() - 39;
  const int value = height > 0
                        ? int(double((area.bottom() - 19) - centre) / height * Span() + m_range.scaleMinimum)
                        : m_range.scaleMinimum;
  (m_drag == kDragLower ? m_range.lower : m_range.upper) = value;
  UpdateRangeText();
  update();
}

void cVoltChk::mouseReleaseEvent(QMouseEvent* event) {
  Q_UNUSED(event);
  m_drag = kIdle;
  setCursor(Qt::ArrowCursor);
}

void cVoltChk::on_bnDefault_clicked() {
  m_range.lower = m_range.alternateLower = int(Span() * 0.7 + m_range.scaleMinimum);
  m_range.upper = m_range.alternateUpper = int(Span() * 0.3 + m_range.scaleMinimum);
  UpdateMarkerRects();
  UpdateRangeText();
  update();
}

void cVoltChk::on_bnOK_clicked() {
  if (m_range.upper < m_range.lower) std::swap(m_range.lower, m_range.upper);
  accept();
}

void cVoltChk::on_bnCancel_clicked() { reject(); }
