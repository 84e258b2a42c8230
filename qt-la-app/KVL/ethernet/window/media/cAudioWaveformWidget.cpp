#include "ethernet/window/media/cAudioWaveformWidget.h"

#include "ethernet/window/media/AudioTimeTexts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGridColor(55, 55, 55);
const QColor kLabelColor(140, 140, 140);
const QColor kCentreColor(90, 90, 90);
const QColor kWaveColor(80, 180, 255);
const QColor kHeadColor(255, 210, 60);

constexpr int64_t kGridSteps[] = {10,     20,     50,     100,     200,     500,    1000,
                                  2000,   5000,   10000,  15000,   30000,   60000,  120000,
                                  300000, 600000, 900000, 1800000, 3600000, 7200000};

}  // namespace

cAudioWaveformWidget::cAudioWaveformWidget(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(140);
  setMouseTracking(false);
  setStyleSheet(QStringLiteral("background: #202020;"));
}

cAudioWaveformWidget::~cAudioWaveformWidget() = default;

double cAudioWaveformWidget::FitMsPerPixel() const {
  if (width() <= 0 || duration_ <= 0) return 1.0;
  return std::max(0.0001, double(duration_) / width());
}

double cAudioWaveformWidget::FinestMsPerPixel() const { return 1000.0 / sample_rate_ / 20.0; }

int64_t cAudioWaveformWidget::ScrollLimit() const {
  return std::max<int64_t>(0, duration_ - int64_t(width() * ms_per_pixel_));
}

void cAudioWaveformWidget::ClampViewStart() {
  view_start_ = std::clamp<int64_t>(view_start_, 0, ScrollLimit());
}

int64_t cAudioWaveformWidget::GridStep() const {
  const double span = width() * ms_per_pixel_;
  for (int64_t step : kGridSteps)
    if (span / double(step) <= 12) return step;
  return 7200000;
}

void cAudioWaveformWidget::SetChannels(const QVector<QVector<int16_t>>& channels, int32_t sample_rate) {
  channels_ = channels;
  sample_rate_ = sample_rate;
  const int64_t count = channels_.isEmpty() ? 0 : channels_[0].size();
  duration_ = (count > 0 && sample_rate_ > 0) ? count * 1000 / sample_rate_ : 0;
  position_ = 0;
  view_start_ = 0;
  ms_per_pixel_ = (duration_ > 0 && width() > 0) ? double(duration_) / width() : 1.0;
  dirty_ = true;
  update();
}

void cAudioWaveformWidget::UpdateView(int64_t old_view_start) {
  if (view_start_ != old_view_start) dirty_ = true;
  update();
}

void cAudioWaveformWidget::SetPosition(int64_t ms) {
  const int64_t old = view_start_;
  position_ = std::clamp<int64_t>(ms, 0, duration_);
  EnsurePositionVisible();
  UpdateView(old);
}

void cAudioWaveformWidget::SetPositionCentered(int64_t ms) {
  const int64_t old = view_start_;
  position_ = std::clamp<int64_t>(ms, 0, duration_);
  view_start_ = position_ - int64_t(width() * ms_per_pixel_ * 0.5);
  UpdateView(old);
}

void cAudioWaveformWidget::ZoomIn() {
  if (sample_rate_ <= 0) return;
  ms_per_pixel_ = std::max(ms_per_pixel_ / 1.5, FinestMsPerPixel());
  EnsurePositionVisible();
  dirty_ = true;
  update();
}

void cAudioWaveformWidget::ZoomOut() {
  if (sample_rate_ <= 0) return;
  ms_per_pixel_ = std::min(ms_per_pixel_ * 1.5, FitMsPerPixel());
  ClampViewStart();
  dirty_ = true;
  update();
}

void cAudioWaveformWidget::ZoomFit() {
  view_start_ = 0;
  ms_per_pixel_ = (duration_ > 0 && width() > 0) ? double(duration_) / width() : 1.0;
  dirty_ = true;
  update();
}

void cAudioWaveformWidget::Reset() {
  channels_.clear();
  sample_rate_ = 0;
  duration_ = 0;
  view_start_ = 0;
  position_ = 0;
  ms_per_pixel_ = 1.0;
  dirty_ = true;
  update();
}

void cAudioWaveformWidget::EnsurePositionVisible() {
  const double span = width() * ms_per_pixel_;
  if (span <= 0) return;
  const double margin = span * 0.1;
  if (double(view_start_) + margin > double(position_))
    view_start_ = std::max<int64_t>(0, position_ - int64_t(margin));
  else if (double(position_) > double(view_start_) + span - margin)
    view_start_ = position_ - int64_t(span - margin);
  ClampViewStart();
}

void cAudioWaveformWidget::SeekToX(int x) {
  if (sample_rate_ <= 0) return;
  const int64_t t = std::clamp<int64_t>(view_start_ + int64_t(x * ms_per_pixel_), 0, duration_);
  const int64_t old = view_start_;
  position_ = t;
  EnsurePositionVisible();
  UpdateView(old);
  emit sigSeekRequested(t);
}

void cAudioWaveformWidget::mousePressEvent(QMouseEvent* event) { SeekToX(event->pos().x()); }

void cAudioWaveformWidget::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) SeekToX(event->pos().x());
}

void cAudioWaveformWidget::wheelEvent(QWheelEvent* event) {
  if (sample_rate_ <= 0 || duration_ <= 0) {
    event->ignore();
    return;
  }
  const double old = ms_per_pixel_;
  const double fresh = event->angleDelta().y() > 0 ? std::max(old / 1.2, FinestMsPerPixel())
                                                   : std::min(old * 1.2, FitMsPerPixel());
  const int x = int(event->position().x());
  ms_per_pixel_ = fresh;
  view_start_ = view_start_ + int64_t(x * old) - int64_t(x * fresh);
  ClampViewStart();
  dirty_ = true;
  update();
  event->accept();
}

void cAudioWaveformWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ClampViewStart();
  dirty_ = true;
}

void cAudioWaveformWidget::RenderPixmap() {
  pixmap_ = QPixmap(std::max(1, width()), std::max(1, height()));
  pixmap_.fill(QColor(32, 32, 32));
  QPainter painter(&pixmap_);
  const int w = width();
  const int h = height();
  if (sample_rate_ > 0) {
    const int64_t step = GridStep();
    QFont font = painter.font();
    font.setPointSize(7);
    painter.setFont(font);
    int64_t l = (view_start_ / step) * step;
    if (l < view_start_) l += step;
    const double end = double(view_start_) + w * ms_per_pixel_;
    for (; double(l) <= end; l += step) {
      if (l < 0 || l > duration_) continue;
      const int x = ms_per_pixel_ <= 0 ? 0 : int(double(l - view_start_) / ms_per_pixel_);
      if (x < 0 || x > w) continue;
      painter.setPen(kGridColor);
      painter.drawLine(x, 0, x, h);
      painter.setPen(kLabelColor);
      painter.drawText(x + 2, 10, FormatAxisTime(l, step));
    }
  }
  if (!channels_.isEmpty() && sample_rate_ > 0) {
    const int n = channels_.size();
    const int lane = h / n;
    for (int i = 0; i < n; ++i) {
      const int top = i * lane;
      const int lane_height = i == n - 1 ? h - top : lane;
      DrawChannel(painter, channels_[i], top, lane_height);
      if (i < n - 1) {
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(0, top + lane, w, top + lane);
      }
    }
  }
  dirty_ = false;
}

void cAudioWaveformWidget::DrawChannel(QPainter& painter, const QVector<int16_t>& samples, int top,
                                       int height) {
  const int w = width();
  const int half = height / 2;
  const int centre = top + half;
  const int amplitude = half < 6 ? 1 : half - 4;
  painter.setPen(QPen(kGridColor, 1));
  for (double f : {0.25, 0.5, 0.75, 1.0}) {
    const int d = int(amplitude * f);
    painter.drawLine(0, centre - d, w, centre - d);
    painter.drawLine(0, centre + d, w, centre + d);
  }
  painter.setPen(QPen(kCentreColor, 1));
  painter.drawLine(0, centre, w, centre);
  if (samples.isEmpty()) return;
  painter.setPen(QPen(kWaveColor, 1));
  const int64_t count = samples.size();
  const int64_t rate = sample_rate_;
  if (double(rate) * ms_per_pixel_ / 1000.0 >= 1.0) {
    for (int x = 0; x < w; ++x) {
      const int64_t s0 = rate * (int64_t(x * ms_per_pixel_) + view_start_) / 1000;
      const int64_t s1 = std::max(s0 + 1, rate * (int64_t((x + 1) * ms_per_pixel_) + view_start_) / 1000);
      if (s0 >= count || s1 <= 0) continue;
      int hi = INT16_MIN, lo = INT16_MAX;
      for (int64_t s = std::max<int64_t>(s0, 0); s < std::min(s1, count); ++s) {
        hi = std::max<int>(hi, samples[int(s)]);
        lo = std::min<int>(lo, samples[int(s)]);
      }
      painter.drawLine(x, centre - hi * amplitude / 32768, x, centre - lo * amplitude / 32768);
    }
    return;
  }
  const int64_t first = std::max<int64_t>(0, int64_t(std::floor(double(rate) * view_start_ / 1000.0)));
  const int64_t last =
      std::min<int64_t>(count - 1, int64_t(std::ceil((w * ms_per_pixel_ + view_start_) * rate / 1000.0)));
  QPoint previous;
  for (int64_t i = first; i <= last; ++i) {
    const double x = (1000.0 / rate * double(i) - double(view_start_)) / ms_per_pixel_;
    const QPoint point(int(std::floor(x + 0.5)), centre - samples[int(i)] * amplitude / 32768);
    if (i > first) painter.drawLine(previous, point);
    previous = point;
  }
}

void cAudioWaveformWidget::paintEvent(QPaintEvent*) {
  if (dirty_ || pixmap_.size() != size()) RenderPixmap();
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap_);
  if (channels_.isEmpty()) {
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(rect(), Qt::AlignCenter, tr("(select an audio stream)"));
    return;
  }
  const int w = width();
  const int x = ms_per_pixel_ <= 0 ? 0 : int(double(position_ - view_start_) / ms_per_pixel_);
  const int played = std::max(0, std::min(x, w));
  if (played > 0) painter.fillRect(0, 0, played, height(), QColor(0, 0, 0, 120));
  if (x < 0 || x >= w) return;
  QPen head(kHeadColor, 1);
  head.setCapStyle(Qt::SquareCap);
  painter.setPen(head);
  painter.drawLine(x, 0, x, height());
  QFont font = painter.font();
  font.setPointSize(8);
  font.setWeight(75);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QString text = FormatPlayheadTime(position_);
  const int tw = metrics.horizontalAdvance(text);
  const int th = metrics.height();
  int lx = x + tw + 8 > w ? x - tw - 8 : x + 4;
  lx = std::max(0, lx);
  painter.fillRect(lx - 2, 2, tw + 6, th + 2, QColor(0, 0, 0, 180));
  painter.setPen(kHeadColor);
  painter.drawText(lx, metrics.ascent() + 3, text);
}
