#include "widgets/graphic/ZqGraphicView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "core/ValueFormat.h"
#include "widgets/UiColorTables.h"
#include "widgets/WidgetResources.h"
#include "widgets/graphic/ZqGraphicSeries.h"
#include "widgets/graphic/ZqGraphicSettingDlg.h"

namespace {

QString TimeLabel(quint64 ps) { return FormatTimeValue(double(ps), 3, false); }

QString YLabel(double value, const QString& unit) { return QString::number(value, 'g', 6) + ' ' + unit; }

}  // namespace

ZqGraphicView::ZqGraphicView(QWidget* parent) : QWidget(parent) {
  InitWidgetResources();
  setObjectName("ZqGraphicView");
  resize(495, 461);
  setStyleSheet(QString());
  setWindowTitle(tr("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName("verticalLayout");
  outer->setContentsMargins(5, 5, 5, 5);
  frame_ = new QFrame(this);
  frame_->setObjectName("frame");
  frame_->setFrameShape(QFrame::StyledPanel);
  frame_->setFrameShadow(QFrame::Plain);
  outer->addWidget(frame_);
  auto* inner = new QVBoxLayout(frame_);
  inner->setObjectName("verticalLayout_3");
  auto* header = new QHBoxLayout();
  header->setObjectName("hboxHeader");
  checkBoxes_ = new QHBoxLayout();
  checkBoxes_->setObjectName("hboxCheckBox");
  header->addLayout(checkBoxes_);
  settingButton_ = new QToolButton(frame_);
  settingButton_->setObjectName("pbSetting");
  settingButton_->setIcon(QIcon(":/icon/res/XWT_BN_ADV.png"));
  settingButton_->setIconSize(QSize(15, 15));
  settingButton_->setPopupMode(QToolButton::InstantPopup);
  header->addWidget(settingButton_);
  inner->addLayout(header);
  auto* grid = new QGridLayout();
  grid->setObjectName("gridLayout");
  auto* yLabels = new QVBoxLayout();
  yLabels->setObjectName("verticalLayout_2");
  yMaxLabel_ = new QLabel(frame_);
  yMaxLabel_->setObjectName("lbYAxisUnit_Max");
  yMaxLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  yMinLabel_ = new QLabel(frame_);
  yMinLabel_->setObjectName("lbYAxisUnit_Min");
  yMinLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  yLabels->addWidget(yMaxLabel_);
  yLabels->addWidget(yMinLabel_);
  grid->addLayout(yLabels, 0, 0);
  graphic_ = new QWidget(frame_);
  graphic_->setObjectName("wdGraphic");
  graphic_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  graphic_->setMinimumSize(0, 0);
  // The plot is painted by the view itself, through this placeholder.
  graphic_->setAttribute(Qt::WA_TransparentForMouseEvents);
  grid->addWidget(graphic_, 0, 1);
  auto* xLabels = new QHBoxLayout();
  xLabels->setObjectName("horizontalLayout");
  xMinLabel_ = new QLabel(frame_);
  xMinLabel_->setObjectName("lbXAxisUnit_Min");
  xMinLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  xMaxLabel_ = new QLabel(frame_);
  xMaxLabel_->setObjectName("lbXAxisUnit_Max");
  xMaxLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  xLabels->addWidget(xMinLabel_);
  xLabels->addWidget(xMaxLabel_);
  grid->addLayout(xLabels, 1, 1);
  inner->addLayout(grid);
  auto* zoom = new QWidget(frame_);
  zoom->setObjectName("wdZoomWindow");
  inner->addWidget(zoom);

  connect(&refreshTimer_, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
  connect(settingButton_, &QToolButton::clicked, this, &ZqGraphicView::on_bnSettingClicked);
  connect(&glideTimer_, &QTimer::timeout, this, &ZqGraphicView::onNewtonTimer);
}

ZqGraphicView::~ZqGraphicView() = default;

QIcon ZqGraphicView::SeriesIcon(const QColor& colour) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::black);
  QPainter painter(&pixmap);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.drawLine(2, 10, 18, 10);
  painter.end();
  return QIcon(pixmap);
}

QRect ZqGraphicView::PlotRect() const { return graphic_->geometry(); }

void ZqGraphicView::SetUnits(const QString& yUnit, const QString& xUnit) {
  yUnit_ = yUnit;
  xUnit_ = xUnit;
  update();
}

void ZqGraphicView::SetRefreshInterval(int ms) {
  refreshTimer_.stop();
  refreshTimer_.start(ms);
}

void ZqGraphicView::SetAxisRange(double yMin, double yMax) {
  userYMin_ = yMin;
  userYMax_ = yMax;
  userYRange_ = !(yMin == yMax);
}

void ZqGraphicView::ShowLastPoints(int n) {
  viewMode_ = ViewLastPoints;
  lastPoints_ = quint64(qMax(0, n));
  update();
}

void ZqGraphicView::FollowLatest() {
  viewMode_ = ViewLastPeriod;
  period_ = xEnd_ - xStart_;
  refreshTimer_.start();
}

bool ZqGraphicView::AttachSeries(ZqGraphicSeries* series) {
  if (!series || series_.contains(series) || series_.size() >= kMaxSeries) return false;
  GraphicSeriesStyle style;
  style.colour = QColor(ColorPalette16[series_.size()]);
  series_.append(series);
  styles_.append(style);
  auto* button = new QPushButton(series->Name(), frame_);
  button->setIcon(SeriesIcon(style.colour));
  button->setCheckable(true);
  button->setChecked(false);
  checkBoxes_->addWidget(button);
  connect(button, &QPushButton::clicked, this, QOverload<>::of(&QWidget::update));
  buttons_.append(button);
  return true;
}

bool ZqGraphicView::SetSeriesStyle(int index, const QColor& colour, int lineWidth, int styleFlag) {
  if (index < 0 || index >= styles_.size()) return false;
  styles_[index].colour = colour;
  styles_[index].lineWidth = lineWidth;
  styles_[index].styleFlag = styleFlag;
  return true;
}

void ZqGraphicView::GetViewRecord(GraphicViewRecord* record) const {
  record->viewMode = viewMode_;
  record->lastPoints = lastPoints_;
  record->period = period_;
  record->xStart = xStart_;
  record->xEnd = xEnd_;
  record->userYMin = userYMin_;
  record->userYMax = userYMax_;
  record->userYRange = userYRange_;
  record->seriesCount = series_.size();
  record->xUnit = xUnit_;
  record->yUnit = yUnit_;
}

void ZqGraphicView::ApplyViewRecord(const GraphicViewRecord& record, const GraphicStoredStyle* styles,
                                    int count) {
  viewMode_ = qBound(0, int(record.viewMode), 3);
  lastPoints_ = record.lastPoints;
  period_ = record.period;
  xStart_ = record.xStart;
  xEnd_ = record.xEnd;
  userYMin_ = record.userYMin;
  userYMax_ = record.userYMax;
  userYRange_ = record.userYRange;
  for (int i = 0; i < series_.size() && i < count; ++i) {
    if (styles[i].style.colour.isValid()) styles_[i] = styles[i].style;
    buttons_[i]->setChecked(styles[i].hidden);
  }
}

bool ZqGraphicView::Visible(int index) const { return !buttons_[index]->isChecked(); }

ZqGraphicView::Range ZqGraphicView::PaintAll() const {
  Range r;
  int first = -1;
  for (int i = 0; i < series_.size(); ++i) {
    if (Visible(i)) {
      first = i;
      break;
    }
  }
  if (first < 0) {
    r.xStart = series_.last()->FirstX();
    r.xEnd = series_.last()->LastX();
    return r;
  }
  r.xStart = series_[first]->FirstX();
  r.xEnd = series_[first]->LastX();
  for (int i = first + 1; i < series_.size(); ++i) {
    r.xStart = qMin(r.xStart, series_[i]->FirstX());
    r.xEnd = qMax(r.xEnd, series_[i]->LastX());
  }
  bool any = false;
  for (int i = 0; i < series_.size(); ++i) {
    if (!Visible(i) || series_[i]->TotalCount() == 0) continue;
    const double lo = series_[i]->MinY();
    const double hi = series_[i]->MaxY();
    r.yMin = any ? qMin(r.yMin, lo) : lo;
    r.yMax = any ? qMax(r.yMax, hi) : hi;
    any = true;
  }
  return r;
}

ZqGraphicView::Range ZqGraphicView::PaintLastPoints() const {
  Range r;
  bool any = false;
  for (int i = 0; i < series_.size(); ++i) {
    if (!Visible(i) || series_[i]->TotalCount() == 0) continue;
    quint64 lastX = 0, firstX = 0;
    double max = 0, min = 0;
    series_[i]->LastPointsExtent(lastPoints_, &lastX, &firstX, &max, &min);
    if (!any) {
      r = Range{firstX, lastX, min, max};
      any = true;
    } else {
      r.xStart = qMin(r.xStart, firstX);
      r.xEnd = qMax(r.xEnd, lastX);
      r.yMin = qMin(r.yMin, min);
      r.yMax = qMax(r.yMax, max);
    }
  }
  if (!any) {
    r.xStart = series_[0]->FirstX();
    r.xEnd = series_[0]->LastX();
    if (series_[0]->TotalCount() > 0) {
      r.yMin = series_[0]->MinY();
      r.yMax = series_[0]->MaxY();
    }
  }
  return r;
}

ZqGraphicView::Range ZqGraphicView::PaintLastPeriod() const {
  Range r;
  r.xEnd = series_[0]->LastX();
  for (int i = 1; i < series_.size(); ++i)
    if (Visible(i)) r.xEnd = qMax(r.xEnd, series_[i]->LastX());
  r.xStart = r.xEnd > period_ ? r.xEnd - period_ : 0;
  for (int i = 0; i < series_.size(); ++i) {
    if (!Visible(i) || series_[i]->TotalCount() == 0) continue;
    double max = 0, min = 0;
    series_[i]->PeriodExtent(period_, &max, &min);
    if (i == 0) {
      r.yMax = max;
      r.yMin = min;
    } else {
      r.yMax = qMax(r.yMax, max);
      r.yMin = qMin(r.yMin, min);
    }
  }
  return r;
}

ZqGraphicView::Range ZqGraphicView::PaintSelectedRange() const {
  Range r;
  r.xStart = xStart_;
  r.xEnd = xEnd_;
  bool any = false;
  for (int i = 0; i < series_.size(); ++i) {
    // Series 0 counts even when hidden.
    if ((i != 0 && !Visible(i)) || series_[i]->TotalCount() == 0) continue;
    r.yMin = any ? qMin(r.yMin, series_[i]->MinY()) : series_[i]->MinY();
    r.yMax = any ? qMax(r.yMax, series_[i]->MaxY()) : series_[i]->MaxY();
    any = true;
  }
  return r;
}

void ZqGraphicView::paintEvent(QPaintEvent*) {
  if (series_.isEmpty()) return;
  const QRect plot = PlotRect();
  QPainter painter(this);
  painter.fillRect(plot, Qt::black);
  Range r;
  switch (viewMode_) {
    case ViewLastPoints:
      r = PaintLastPoints();
      break;
    case ViewLastPeriod:
      r = PaintLastPeriod();
      break;
    case ViewSelectedRange:
      r = PaintSelectedRange();
      break;
    default:
      r = PaintAll();
      break;
  }
  double yMax = r.yMax;
  double yMin = r.yMin;
  if (yMin == yMax) {
    yMin -= 1;
    yMax += 1;
  }
  const double e = (yMax - yMin) * 0.1;
  yMax += e;
  yMin -= e;
  if (viewMode_ == ViewAll) {
    if (std::fabs(yMax) > 1) yMax = std::ceil(yMax);
    if (std::fabs(yMin) > 1) yMin = std::floor(yMin);
  } else {
    if (yMax > 1) yMax = std::ceil(yMax);
    if (yMin < -1) yMin = std::floor(yMin);
  }
  if (userYRange_) {
    yMin = userYMin_;
    yMax = userYMax_;
  }
  painter.setClipRect(plot);
  for (int i = 0; i < series_.size(); ++i) {
    if (!Visible(i)) continue;
    const GraphicSeriesStyle& style = styles_[i];
    painter.setPen(QPen(QBrush(style.colour, Qt::SolidPattern), style.lineWidth, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    if (series_[i]->SetWindow(r.xStart, r.xEnd, yMin, yMax))
      series_[i]->Draw(&painter, plot.left(), plot.top(), plot.width(), plot.height());
  }
  painter.setClipping(false);
  yMaxLabel_->setText(YLabel(yMax, yUnit_));
  yMinLabel_->setText(YLabel(yMin, yUnit_));
  xMaxLabel_->setText(TimeLabel(r.xEnd));
  xMinLabel_->setText(TimeLabel(r.xStart));
  if (viewMode_ != ViewSelectedRange) {
    xStart_ = r.xStart;
    xEnd_ = r.xEnd;
  }
  shownYMin_ = yMin;
  shownYMax_ = yMax;
  DrawZeroLine(painter, yMax, yMin);
}

void ZqGraphicView::DrawZeroLine(QPainter& painter, double yMax, double yMin) {
  const QRect plot = PlotRect();
  painter.setPen(QPen(QBrush(QColor(0, 128, 128)), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
  int row;
  if (yMax * yMin < 0)
    row = int(plot.bottom() - (0 - yMin) / (yMax - yMin) * (plot.bottom() - plot.top() + 1));
  else
    row = (plot.top() + plot.bottom()) / 2;
  zeroLineRow_ = row;
  painter.drawLine(plot.left(), row, plot.right(), row);
}

void ZqGraphicView::DataExtent(quint64* lo, quint64* hi) const {
  *lo = series_[0]->FirstX();
  *hi = series_[0]->FirstX();
  for (ZqGraphicSeries* series : series_) {
    *lo = qMin(*lo, series->FirstX());
    *hi = qMax(*hi, series->LastX());
  }
}

void ZqGraphicView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  currentPos_ = previousPos_ = event->pos();
  if (!PlotRect().contains(event->pos())) return;
  refreshTimer_.stop();
  dragging_ = true;
  setCursor(Qt::ClosedHandCursor);
  glideTimer_.stop();
  pressPos_ = event->pos();
  clock_.restart();
  pressTime_ = now_ ? now_() : 0;
}

qint64 ZqGraphicView::Elapsed() const { return now_ ? now_() - pressTime_ : clock_.elapsed(); }

void ZqGraphicView::mouseMoveEvent(QMouseEvent* event) {
  currentPos_ = event->pos();
  const int width = PlotRect().width();
  if (dragging_ && !series_.isEmpty() && width > 0) {
    const qint64 shift = qint64(double(previousPos_.x() - currentPos_.x()) * double(xEnd_ - xStart_) / width);
    if (shift != 0) {
      quint64 lo, hi;
      DataExtent(&lo, &hi);
      const quint64 half = (xEnd_ - xStart_) / 2;
      quint64 centre = xStart_ / 2 + xEnd_ / 2 + (xStart_ % 2 + xEnd_ % 2) / 2;
      if (shift > 0)
        centre = centre + half + quint64(shift) > hi ? hi - half : centre + quint64(shift);
      else
        centre = qint64(centre) + shift < qint64(lo + half) ? lo + half : quint64(qint64(centre) + shift);
      xStart_ = centre - half;
      xEnd_ = centre + half;
      lastPanTime_ = qint32(Elapsed());
      setCursor(Qt::ClosedHandCursor);
      viewMode_ = ViewSelectedRange;
      update();
    }
  } else if (!dragging_ && PlotRect().contains(currentPos_)) {
    setCursor(Qt::OpenHandCursor);
  }
  previousPos_ = currentPos_;
}

void ZqGraphicView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!dragging_) {
    if (viewMode_ != ViewSelectedRange) refreshTimer_.start();
    return;
  }
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
  releasePos_ = currentPos_ = event->pos();
  releaseTime_ = qint32(Elapsed());
  const int distance = releasePos_.x() - pressPos_.x();
  if (releaseTime_ < 100 || std::abs(distance) < 100 || releaseTime_ - lastPanTime_ > 200) return;
  speed_ = double(distance) / releaseTime_;
  direction_ = speed_ < 0 ? 1.0 : 0.0;
  speed_ = std::fabs(speed_) * 0.5;
  glide_ = speed_ * 5 / releaseTime_;
  decay_ = 0.0005;
  glideTimer_.setInterval(50);
  glideTimer_.start();
}

void ZqGraphicView::onNewtonTimer() {
  const int width = PlotRect().width();
  if (series_.isEmpty() || width <= 0) {
    glideTimer_.stop();
    return;
  }
  const double step = (glide_ * 5000 + speed_) * double(xEnd_ - xStart_) / width;
  glide_ -= decay_;
  quint64 lo, hi;
  DataExtent(&lo, &hi);
  if (step < 0) {
    glideTimer_.stop();
    return;
  }
  qint64 t = qint64(step);
  if (direction_ == 0.0) t = -t;
  const quint64 half = (xEnd_ - xStart_) / 2;
  quint64 centre = xStart_ / 2 + xEnd_ / 2 + (xStart_ % 2 + xEnd_ % 2) / 2;
  if (t > 0) {
    if (centre + quint64(t) + half > hi) {
      centre = hi - half;
      glideTimer_.stop();
    } else {
      centre += quint64(t);
    }
  } else if (qint64(centre) + t < qint64(lo + half)) {
    centre = lo + half;
    glideTimer_.stop();
  } else {
    centre = quint64(qint64(centre) + t);
  }
  xStart_ = centre - half;
  xEnd_ = centre + half;
  update();
}

void ZqGraphicView::wheelEvent(QWheelEvent* event) {
  const QRect plot = PlotRect();
  const QPoint pos = event->position().toPoint();
  if (!plot.contains(pos) || series_.isEmpty() || plot.width() <= 0) {
    event->ignore();
    return;
  }
  refreshTimer_.stop();
  glideTimer_.stop();
  const int delta = event->angleDelta().y();
  const int steps = delta / 120;
  const qint64 offset = pos.x() - plot.width() / 2 - plot.x();
  const qint64 m = qint64(double(offset) * double(xEnd_ - xStart_) / plot.width());
  qint64 hi = 0;
  qint64 lo = qint64(series_[0]->FirstX());
  for (ZqGraphicSeries* series : series_) {
    hi = qMax(hi, qint64(series->LastX()));
    lo = qMin(lo, qint64(series->FirstX()));
  }
  const quint64 half = (xEnd_ - xStart_) / 2;
  const quint64 centre = xStart_ / 2 + xEnd_ / 2 + (xStart_ % 2 + xEnd_ % 2) / 2;
  // Zooming out stops at a span the time axis can hold, so the shifts and
  // the products below cannot overflow.
  constexpr qint64 kMaxHalf = qint64(1) << 52;
  qint64 newHalf;
  if (delta < 0) {
    const int shift = qMin(-steps, 62);
    newHalf = qint64(half) > (kMaxHalf >> shift) ? kMaxHalf : qint64(half) << shift;
  } else {
    newHalf = qMax<qint64>(qint64(qMin<quint64>(half, quint64(kMaxHalf))) >> qMin(steps, 63), 10);
  }
  const qint64 newCentre = qint64(centre) + m - qint64(double(offset) * double(newHalf) * 2 / plot.width());
  xStart_ = quint64(newCentre < lo + newHalf ? lo : newCentre - newHalf);
  xEnd_ = quint64(qMin(newCentre + newHalf, hi));
  viewMode_ = ViewSelectedRange;
  update();
}

void ZqGraphicView::ApplySettings(const ZqGraphicSettingDlg& dialog) {
  for (int j = 0; j < styles_.size(); ++j) {
    const GraphicSeriesStyle style = dialog.GetStyle(j);
    styles_[j].colour = style.colour;
    styles_[j].styleFlag = style.styleFlag;
    styles_[j].lineWidth = style.lineWidth;
  }
  const GraphicViewSettings& settings = dialog.Settings();
  userYRange_ = settings.userYRange;
  if (userYRange_) {
    userYMax_ = settings.yMax;
    userYMin_ = settings.yMin;
  }
  period_ = settings.period;
  lastPoints_ = settings.lastPoints;
  viewMode_ = settings.viewMode;
  for (int j = 0; j < buttons_.size(); ++j) buttons_[j]->setIcon(SeriesIcon(styles_[j].colour));
  if (viewMode_ != ViewSelectedRange && !refreshTimer_.isActive()) refreshTimer_.start();
  update();
}

void ZqGraphicView::on_bnSettingClicked() {
  GraphicViewSettings settings;
  settings.viewMode = viewMode_;
  settings.period = period_;
  settings.lastPoints = lastPoints_;
  settings.userYRange = userYRange_;
  settings.yMax = userYMax_;
  settings.yMin = userYMin_;
  QStringList names;
  for (ZqGraphicSeries* series : series_) names << series->Name();
  auto* dialog = new ZqGraphicSettingDlg(styles_, names, yUnit_, settings, this);
  if (dialog->exec() == QDialog::Accepted) ApplySettings(*dialog);
  delete dialog;
}
