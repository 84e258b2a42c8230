#include "widgets/graphic/ZqGraphicSettingDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "core/ValueFormat.h"
#include "widgets/UiColorTables.h"
#include "widgets/WidgetResources.h"
#include "widgets/graphic/ZqGraphicView.h"

namespace {

constexpr int kFirstUnit = 1;  // ns
constexpr int kLastUnit = 4;   // s

double UnitPs(int unit) { return std::pow(1000.0, unit); }

}  // namespace

QIcon ZqGraphicSettingDlg::ColourSwatch(const QColor& colour) {
  QPixmap pixmap(80, 20);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

ZqGraphicSettingDlg::ZqGraphicSettingDlg(const QList<GraphicSeriesStyle>& styles, const QStringList& names,
                                         const QString& yUnit, const GraphicViewSettings& settings,
                                         QWidget* parent)
    : QDialog(parent), styles_(styles), names_(names), settings_(settings) {
  InitWidgetResources();
  // The unit is the largest of ns..s that divides the period's whole
  // nanoseconds exactly.
  quint64 whole = settings_.period / 1000;
  if (whole == 0) whole = 1;
  unit_ = kFirstUnit;
  while (whole % 1000 == 0 && whole != 0 && unit_ < kLastUnit) {
    ++unit_;
    whole /= 1000;
  }

  setObjectName("ZqGraphicSettingDlg");
  resize(350, 433);
  setMinimumWidth(350);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const QFont arial("Arial", 10);
  setFont(arial);
  auto* top = new QVBoxLayout(this);
  top->setObjectName("verticalLayout_2");
  top->setSizeConstraint(QLayout::SetFixedSize);

  groupLine_ = new QGroupBox(this);
  groupLine_->setObjectName("groupBox");
  groupLine_->setMinimumWidth(325);
  groupLine_->setFont(arial);
  auto* lineLayout = new QVBoxLayout(groupLine_);
  lineLayout->setObjectName("verticalLayout");
  cbModelSel_ = new QComboBox(groupLine_);
  cbModelSel_->setObjectName("cbModelSel");
  lineLayout->addWidget(cbModelSel_);
  auto* colourRow = new QHBoxLayout();
  colourRow->setObjectName("horizontalLayout");
  lineColourLabel_ = new QLabel(groupLine_);
  lineColourLabel_->setObjectName("label_2");
  bnColorSel_ = new QPushButton(groupLine_);
  bnColorSel_->setObjectName("bnColorSel");
  bnColorSel_->setFont(QFont("Arial", 10));
  bnColorSel_->setIconSize(QSize(80, 20));
  colourRow->addWidget(lineColourLabel_);
  colourRow->addWidget(bnColorSel_);
  lineLayout->addLayout(colourRow);
  auto* widthRow = new QHBoxLayout();
  widthRow->setObjectName("horizontalLayout_2");
  lineWidthLabel_ = new QLabel(groupLine_);
  lineWidthLabel_->setObjectName("label");
  spLineWidth_ = new QSpinBox(groupLine_);
  spLineWidth_->setObjectName("spLineWidth");
  spLineWidth_->setRange(1, 10);
  widthRow->addWidget(lineWidthLabel_);
  widthRow->addWidget(spLineWidth_);
  lineLayout->addLayout(widthRow);
  top->addWidget(groupLine_);

  groupX_ = new QGroupBox(this);
  groupX_->setObjectName("groupBox_2");
  auto* xLayout = new QGridLayout(groupX_);
  xLayout->setObjectName("gridLayout_2");
  cbViewRange_ = new QComboBox(groupX_);
  cbViewRange_->setObjectName("cbViewRange");
  xLayout->addWidget(cbViewRange_, 0, 0);
  edXRange_ = new QLineEdit(groupX_);
  edXRange_->setObjectName("edXRange");
  xLayout->addWidget(edXRange_, 2, 0);
  lbXRangeUnit_ = new QLabel(groupX_);
  lbXRangeUnit_->setObjectName("lbXRangeUnit");
  xLayout->addWidget(lbXRangeUnit_, 2, 1);
  bnXRangeUnit_ = new QPushButton(groupX_);
  bnXRangeUnit_->setObjectName("bnXRangeUnit");
  xLayout->addWidget(bnXRangeUnit_, 2, 2);
  top->addWidget(groupX_);

  groupY_ = new QGroupBox(this);
  groupY_->setObjectName("groupBox_3");
  auto* yLayout = new QVBoxLayout(groupY_);
  yLayout->setObjectName("verticalLayout_3");
  cbYRange_ = new QComboBox(groupY_);
  cbYRange_->setObjectName("cbYRange");
  yLayout->addWidget(cbYRange_);
  auto makeRow = [&](const char* rowName, const char* labelName, const char* spinName, const char* unitName,
                     QLabel** label, QDoubleSpinBox** spin, QLabel** unit) {
    auto* row = new QHBoxLayout();
    row->setObjectName(rowName);
    row->setContentsMargins(50, 0, 0, 0);
    *label = new QLabel(groupY_);
    (*label)->setObjectName(labelName);
    *spin = new QDoubleSpinBox(groupY_);
    (*spin)->setObjectName(spinName);
    (*spin)->setRange(-1000, 1000);
    *unit = new QLabel(groupY_);
    (*unit)->setObjectName(unitName);
    (*unit)->setText(yUnit);
    row->addWidget(*label);
    row->addWidget(*spin);
    row->addWidget(*unit);
    yLayout->addLayout(row);
  };
  makeRow("horizontalLayout_3", "lbYMax", "spYMax", "lbYMax_Unit", &lbYMax_, &spYMax_, &lbYMaxUnit_);
  makeRow("horizontalLayout_4", "lbYMin", "spYMin", "lbYMin_Unit", &lbYMin_, &spYMin_, &lbYMinUnit_);
  top->addWidget(groupY_);

  auto* buttons = new QHBoxLayout();
  buttons->setObjectName("horizontalLayout_5");
  buttons->addStretch(1);
  pbOK_ = new QPushButton(this);
  pbOK_->setObjectName("pbOK");
  pbOK_->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  pbCancel_ = new QPushButton(this);
  pbCancel_->setObjectName("pbCancel");
  pbCancel_->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  buttons->addWidget(pbOK_);
  buttons->addWidget(pbCancel_);
  top->addLayout(buttons);
  RetranslateUi();

  for (int i = 0; i < styles_.size(); ++i)
    cbModelSel_->addItem(ZqGraphicView::SeriesIcon(styles_[i].colour), names_.value(i));

  colourMenu_ = new QMenu(this);
  colourMenu_->setStyleSheet(QString("icon-size: 80px 20px;height: %1px; width: %2px;").arg(405).arg(84));
  for (QRgb entry : ColorPalette16) colourMenu_->addAction(ColourSwatch(QColor(entry)), QString());
  bnColorSel_->setMenu(colourMenu_);
  connect(colourMenu_, &QMenu::triggered, this, &ZqGraphicSettingDlg::onbnColorMenu_clicked);

  spYMax_->setValue(settings_.userYRange ? settings_.yMax : 10);
  spYMin_->setValue(settings_.userYRange ? settings_.yMin : -10);
  cbViewRange_->setCurrentIndex(settings_.viewMode);
  cbYRange_->setCurrentIndex(settings_.userYRange ? 1 : 0);
  on_XAxisRangeSelChanged(settings_.viewMode);
  on_YAxisRangeSelChanged(cbYRange_->currentIndex());
  lineWidthLabel_->hide();
  spLineWidth_->hide();
  cbModelSel_->setCurrentIndex(0);
  connect(cbModelSel_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZqGraphicSettingDlg::on_cbModelChanged);
  connect(cbViewRange_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZqGraphicSettingDlg::on_XAxisRangeSelChanged);
  connect(cbYRange_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZqGraphicSettingDlg::on_YAxisRangeSelChanged);
  connect(pbOK_, &QPushButton::clicked, this, &ZqGraphicSettingDlg::on_pbOK_clicked);
  connect(pbCancel_, &QPushButton::clicked, this, &ZqGraphicSettingDlg::on_pbCancel_clicked);
  connect(bnXRangeUnit_, &QPushButton::clicked, this, &ZqGraphicSettingDlg::on_bnXRangeUnit_clicked);

  // A view without series has no style to show; the colour and width stay
  // at their defaults and the dialog edits only the axes.
  const GraphicSeriesStyle first = GetStyle(0);
  bnColorSel_->setIcon(ColourSwatch(first.colour));
  spLineWidth_->setValue(first.lineWidth);
  current_ = styles_.isEmpty() ? -1 : 0;
}

ZqGraphicSettingDlg::~ZqGraphicSettingDlg() = default;

void ZqGraphicSettingDlg::RetranslateUi() {
  setWindowTitle(tr("Graphic Settings"));
  groupLine_->setTitle(tr("Line Display Setting"));
  lineColourLabel_->setText(tr("Line Color"));
  lineWidthLabel_->setText(tr("Line Width"));
  groupX_->setTitle(tr("X Axis"));
  lbXRangeUnit_->setText(tr("Point(s)"));
  bnXRangeUnit_->setText(TimeUnitName(unit_));
  groupY_->setTitle(tr("Y Axis"));
  lbYMax_->setText(tr("Maximum"));
  lbYMin_->setText(tr("Minimum"));
  pbOK_->setText(tr("OK"));
  pbCancel_->setText(tr("Cancel"));
  const QSignalBlocker blockView(cbViewRange_);
  const QSignalBlocker blockY(cbYRange_);
  const int view = qMax(0, cbViewRange_->currentIndex());
  const int y = qMax(0, cbYRange_->currentIndex());
  cbViewRange_->clear();
  cbViewRange_->addItems(
      {tr("View All"), tr("View Last Point(s)"), tr("View Last Period"), tr("View Selected Range")});
  cbYRange_->clear();
  cbYRange_->addItems({tr("Auto Scale"), tr("User Defined")});
  cbViewRange_->setCurrentIndex(view);
  cbYRange_->setCurrentIndex(y);
}

void ZqGraphicSettingDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

GraphicSeriesStyle ZqGraphicSettingDlg::GetStyle(int j) const {
  if (styles_.isEmpty()) {
    GraphicSeriesStyle style;
    style.colour = QColor(ColorPalette16[0]);
    return style;
  }
  return j >= 0 && j < styles_.size() ? styles_[j] : styles_[0];
}

void ZqGraphicSettingDlg::on_cbModelChanged(int index) {
  if (index < 0 || index >= styles_.size()) return;
  if (current_ != -1) styles_[current_].lineWidth = spLineWidth_->value();
  bnColorSel_->setIcon(ColourSwatch(styles_[index].colour));
  spLineWidth_->setValue(styles_[index].lineWidth);
  current_ = index;
}

void ZqGraphicSettingDlg::onbnColorMenu_clicked(QAction* action) {
  const int k = colourMenu_->actions().indexOf(action);
  const int i = cbModelSel_->currentIndex();
  if (k < 0 || k >= 16 || i < 0 || i >= styles_.size()) return;
  styles_[i].colour = QColor(ColorPalette16[k]);
  bnColorSel_->setIcon(action->icon());
  bnColorSel_->setText(action->text() + "  ");
  cbModelSel_->setItemIcon(i, ZqGraphicView::SeriesIcon(styles_[i].colour));
}

void ZqGraphicSettingDlg::on_XAxisRangeSelChanged(int mode) {
  switch (mode) {
    case 0:
    case 3:
      edXRange_->hide();
      lbXRangeUnit_->hide();
      bnXRangeUnit_->hide();
      break;
    case 1:
      edXRange_->setText(QString::number(settings_.lastPoints));
      edXRange_->show();
      lbXRangeUnit_->show();
      bnXRangeUnit_->hide();
      break;
    case 2:
      edXRange_->setText(settings_.period < 1000
                             ? QStringLiteral("100")
                             : QString::number(double(settings_.period) / UnitPs(unit_), 'g', 6));
      edXRange_->show();
      bnXRangeUnit_->show();
      lbXRangeUnit_->hide();
      break;
    default:
      break;
  }
}

void ZqGraphicSettingDlg::on_YAxisRangeSelChanged(int index) {
  const bool on = index != 0;
  for (QWidget* w :
       {static_cast<QWidget*>(lbYMax_), static_cast<QWidget*>(spYMax_), static_cast<QWidget*>(lbYMaxUnit_),
        static_cast<QWidget*>(lbYMin_), static_cast<QWidget*>(spYMin_), static_cast<QWidget*>(lbYMinUnit_)})
    w->setVisible(on);
}

void ZqGraphicSettingDlg::on_bnXRangeUnit_clicked() {
  unit_ = unit_ >= kLastUnit ? kFirstUnit : unit_ + 1;
  bnXRangeUnit_->setText(TimeUnitName(unit_));
}

void ZqGraphicSettingDlg::on_pbOK_clicked() {
  if (current_ != -1) styles_[current_].lineWidth = spLineWidth_->value();
  bool read = false;
  const qint64 number = edXRange_->text().toLongLong(&read, 10);
  settings_.viewMode = cbViewRange_->currentIndex();
  if (read) {
    if (settings_.viewMode == 1) settings_.lastPoints = quint64(qMax<qint64>(0, number));
    if (settings_.viewMode == 2) {
      // Bounded to what the period can hold; a negative entry is no period.
      const double ps = double(qMax<qint64>(0, number)) * UnitPs(unit_);
      settings_.period = ps >= 18446744073709551615.0 ? ~quint64(0) : quint64(ps);
    }
  }
  settings_.userYRange = cbYRange_->currentIndex() != 0;
  if (settings_.userYRange) {
    settings_.yMax = spYMax_->value();
    settings_.yMin = spYMin_->value();
  }
  accept();
}

void ZqGraphicSettingDlg::on_pbCancel_clicked() { reject(); }
