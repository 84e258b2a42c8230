#pragma once

#include <QElapsedTimer>

#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "widgets/graphic/GraphicRecords.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class ZqGraphicSeries;
class ZqGraphicSettingDlg;

// One chart of a graphic container: up to eight series against a shared
// time axis. The shown x range follows one of four view modes (all points,
// the last N points, the last period, or a range the user pans and zooms);
// y scales itself or to a user range. A timer repaints it while data
// arrives; each series can be hidden with its toggle button.
class ZqGraphicView : public QWidget {
  Q_OBJECT

 public:
  enum ViewMode { ViewAll = 0, ViewLastPoints = 1, ViewLastPeriod = 2, ViewSelectedRange = 3 };
  static constexpr int kMaxSeries = 8;

  explicit ZqGraphicView(QWidget* parent = nullptr);
  ~ZqGraphicView() override;

  void SetUnits(const QString& yUnit, const QString& xUnit);
  void SetRefreshInterval(int ms);
  void SetAxisRange(double yMin, double yMax);
  void ShowLastPoints(int n);
  void FollowLatest();
  bool AttachSeries(ZqGraphicSeries* series);
  bool SetSeriesStyle(int index, const QColor& colour, int lineWidth, int styleFlag);
  void GetViewRecord(GraphicViewRecord* record) const;
  // Styles beyond `count` (or with an invalid colour) leave the series' own.
  void ApplyViewRecord(const GraphicViewRecord& record, const GraphicStoredStyle* styles, int count);

  static QIcon SeriesIcon(const QColor& colour);

  int ViewMode() const { return viewMode_; }
  quint64 XStart() const { return xStart_; }
  quint64 XEnd() const { return xEnd_; }
  quint64 Period() const { return period_; }
  quint64 LastPointsCount() const { return lastPoints_; }
  bool UserYRange() const { return userYRange_; }
  double UserYMin() const { return userYMin_; }
  double UserYMax() const { return userYMax_; }
  QString YUnit() const { return yUnit_; }
  QString XUnit() const { return xUnit_; }
  const QList<ZqGraphicSeries*>& Series() const { return series_; }
  const QList<GraphicSeriesStyle>& Styles() const { return styles_; }
  QPushButton* SeriesButton(int index) const { return buttons_.value(index); }
  QTimer* RefreshTimer() { return &refreshTimer_; }
  QTimer* GlideTimer() { return &glideTimer_; }
  // Milliseconds of a monotonic clock for the drag timing; tests step it.
  void SetClock(std::function<qint64()> now) { now_ = std::move(now); }
  QRect PlotRect() const;
  // The y range and the zero line's row of the last paint.
  double ShownYMin() const { return shownYMin_; }
  double ShownYMax() const { return shownYMax_; }
  int ZeroLineRow() const { return zeroLineRow_; }
  // Takes the results of an accepted settings dialog.
  void ApplySettings(const ZqGraphicSettingDlg& dialog);

 public slots:
  void on_bnSettingClicked();
  void onNewtonTimer();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Range {
    quint64 xStart = 0;
    quint64 xEnd = 0;
    double yMin = 0;
    double yMax = 0;
  };
  bool Visible(int index) const;
  Range PaintAll() const;
  Range PaintLastPoints() const;
  Range PaintLastPeriod() const;
  Range PaintSelectedRange() const;
  void DrawZeroLine(QPainter& painter, double yMax, double yMin);
  void DataExtent(quint64* lo, quint64* hi) const;

  QFrame* frame_ = nullptr;
  QHBoxLayout* checkBoxes_ = nullptr;
  QToolButton* settingButton_ = nullptr;
  QWidget* graphic_ = nullptr;
  QLabel* yMaxLabel_ = nullptr;
  QLabel* yMinLabel_ = nullptr;
  QLabel* xMinLabel_ = nullptr;
  QLabel* xMaxLabel_ = nullptr;

  int viewMode_ = ViewAll;
  quint64 lastPoints_ = 1;
  quint64 period_ = 1;
  quint64 xStart_ = 0;
  quint64 xEnd_ = 0;
  double userYMin_ = 0;
  double userYMax_ = 0;
  bool userYRange_ = false;
  QList<ZqGraphicSeries*> series_;
  QList<QPushButton*> buttons_;
  QList<GraphicSeriesStyle> styles_;
  QString xUnit_;
  QString yUnit_;
  QTimer refreshTimer_;
  double shownYMin_ = 0;
  double shownYMax_ = 0;
  int zeroLineRow_ = -1;

  bool dragging_ = false;
  QPoint pressPos_;
  QPoint releasePos_;
  QPoint currentPos_;
  QPoint previousPos_;
  qint32 releaseTime_ = 0;
  qint32 lastPanTime_ = 0;
  QElapsedTimer clock_;
  std::function<qint64()> now_;
  qint64 pressTime_ = 0;
  qint64 Elapsed() const;
  double speed_ = 0;
  double direction_ = 0;
  double glide_ = 0;
  double decay_ = 0;
  QTimer glideTimer_;
};
