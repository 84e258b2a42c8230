#include "la/toolbar/LaPopupScrollBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>
#include <QSlider>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {
const char* const kPanelStyle =
    "QWidget#LaPopupScrollBar { border: 1px solid rgb(120, 160, 200); }"
    "QSlider::groove:horizontal { height: 6px; background: rgb(170, 200, 230); border-radius: 3px; }"
    "QSlider::handle:horizontal { width: 12px; margin: -5px 0; background: rgb(60, 110, 170);"
    " border-radius: 6px; }"
    "QLineEdit { background: white; border: 1px solid rgb(150, 170, 190); }";
const QColor kBackground(200, 229, 255);
constexpr int kRadius = 5;
}  // namespace

LaPopupScrollBar::LaPopupScrollBar(QWidget* parent) : QWidget(parent) {
  setObjectName("LaPopupScrollBar");
  resize(395, 100);
  setAutoFillBackground(false);
  setStyleSheet(kPanelStyle);
  setWindowTitle(tr("Form"));
  QFont arial("Arial");
  QFont arial10("Arial", 10);

  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(2);
  auto* gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  auto makeRow = [&](int row, QLabel*& pod, QSlider*& slider, QLineEdit*& edit, QLabel*& unit,
                     const char* podName, const char* sliderName, const char* editName, const char* unitName,
                     const QString& text) {
    pod = new QLabel(text, this);
    pod->setObjectName(podName);
    pod->setFont(arial);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(sliderName);
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setReadOnly(true);
    edit->setMaximumWidth(50);
    unit = new QLabel(tr("TextLabel"), this);
    unit->setObjectName(unitName);
    gridLayout->addWidget(pod, row, 0);
    gridLayout->addWidget(slider, row, 1);
    gridLayout->addWidget(edit, row, 2);
    gridLayout->addWidget(unit, row, 3);
  };
  makeRow(0, labelPod1, slSlider, edValue, lbUnit, "labelPod1", "slSlider", "edValue", "lbUnit",
          tr("Ch 00-07"));
  lbUnit->setFont(arial10);
  makeRow(1, labelPod2, slSlider2, edValue2, lbUnit2, "labelPod2", "slSlider2", "edValue2", "lbUnit2",
          tr("Ch 08-15"));
  verticalLayout->addLayout(gridLayout);

  auto* verticalLayout_2 = new QVBoxLayout();
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setContentsMargins(20, 0, 0, 0);
  const QString noteStyle = "background-color: rgb(200, 229, 255);";
  label = new QLabel(tr("Note:  CAN, DP Aux, I2C and RS485/422 port thresholds"), this);
  label->setObjectName("label");
  label->setStyleSheet(noteStyle);
  label_2 = new QLabel(tr("are fixed according to the protocol specifications."), this);
  label_2->setObjectName("label_2");
  label_2->setStyleSheet(noteStyle);
  label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  verticalLayout_2->addWidget(label);
  verticalLayout_2->addWidget(label_2);
  verticalLayout->addLayout(verticalLayout_2);

  QMetaObject::connectSlotsByName(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ApplyRoundedMask();
}

void LaPopupScrollBar::SetValueMapping(double max, double offset, double step, int precision,
                                       const QString& format) {
  dbMax = max;
  dbOffset = offset;
  dbStep = step;
  iPrecision = qMax(0, precision);
  strFormat = format;
  ShowValue(edValue, slSlider->value());
  ShowValue(edValue2, slSlider2->value());
}

double LaPopupScrollBar::MapPosition(int iPosition) const {
  return qMin(dbMax, iPosition * dbStep + dbOffset);
}

QString LaPopupScrollBar::FormatValue(double dbValue) const {
  if (iPrecision > 0) return strFormat.arg(dbValue, 0, 'g', iPrecision, QChar('0'));
  // A double outside the int range (or NaN) has no int value; converting it
  // would be undefined, so it shows as the smallest int.
  const bool fits =
      std::isfinite(dbValue) && dbValue > double(INT_MIN) - 1.0 && dbValue < double(INT_MAX) + 1.0;
  return strFormat.arg(fits ? int(dbValue) : INT_MIN, 0, 10);
}

double LaPopupScrollBar::SliderValue1() const { return MapPosition(slSlider->value()); }
double LaPopupScrollBar::SliderValue2() const { return MapPosition(slSlider2->value()); }

void LaPopupScrollBar::ShowValue(QLineEdit* edit, int position) {
  edit->setText(FormatValue(MapPosition(position)));
}

void LaPopupScrollBar::on_slSlider_sliderMoved(int position) {
  ShowValue(edValue, position);
  emit sig_sliderMoved();
}
void LaPopupScrollBar::on_slSlider_valueChanged(int value) {
  ShowValue(edValue, value);
  emit sig_sliderMoved();
}
void LaPopupScrollBar::on_slSlider2_sliderMoved(int position) {
  ShowValue(edValue2, position);
  emit sig_sliderMoved();
}
void LaPopupScrollBar::on_slSlider2_valueChanged(int value) {
  ShowValue(edValue2, value);
  emit sig_sliderMoved();
}

void LaPopupScrollBar::SetSecondPodVisible(bool fVisible) {
  for (QWidget* w : std::initializer_list<QWidget*>{labelPod1, labelPod2, lbUnit2, edValue2, slSlider2})
    w->setVisible(fVisible);
  adjustSize();
}

void LaPopupScrollBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
}

void LaPopupScrollBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyRoundedMask();
}

void LaPopupScrollBar::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  hide();
}

void LaPopupScrollBar::ApplyRoundedMask() {
  const int w = width(), h = height();
  const int d = 2 * kRadius;
  QRegion region(0, 0, w, h);
  const QPoint ellipses[] = {{0, 0}, {w - d, 0}, {w - d, h - d}, {0, h - d}};
  const QPoint squares[] = {{0, 0}, {w - kRadius, 0}, {w - kRadius, h - kRadius}, {0, h - kRadius}};
  for (int i = 0; i < 4; ++i) {
    const QRegion corner(squares[i].x(), squares[i].y(), kRadius, kRadius);
    const QRegion round(ellipses[i].x(), ellipses[i].y(), d, d, QRegion::Ellipse);
    region -= corner.subtracted(round);
  }
  setMask(region);
}
