#include "la/reports/SearchOptionWidget.h"

#include "decode/SearchCriteria.h"
#include "la/reports/AdvSearchWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QWidget* Indented(QWidget* parent, QLayout* inner) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(40, 0, 0, 0);
  row->addLayout(inner);
  return holder;
}

void SelectValue(QComboBox* box, int value) {
  const int i = box->findData(value);
  if (i >= 0) box->setCurrentIndex(i);
}

}  // namespace

SearchOptionWidget::SearchOptionWidget(qint32 mode, qint32 flags, char separator, AdvSearchWidget* bar)
    : SearchPopupBase(bar), bar_(bar) {
  setObjectName("SearchOptionWidget");
  resize(322, 215);
  setWindowTitle("Form");
  QFont arial = font();
  arial.setFamily("Arial");
  setFont(arial);
  updating_ = true;
  multiColumn_ = (flags & SearchCriteria::kColumnLogicMask) != SearchCriteria::kOneColumn;

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* textRow = new QHBoxLayout;
  raTextComp_ = new QRadioButton(tr("Text Compare"), this);
  raTextComp_->setObjectName("raTextComp");
  cbTextComp_ = new QComboBox(this);
  cbTextComp_->setObjectName("cbTextComp");
  textRow->addWidget(raTextComp_);
  textRow->addWidget(cbTextComp_, 1);
  layout->addLayout(textRow);
  auto* textOptions = new QVBoxLayout;
  ckRegExp_ = new QCheckBox(tr("Use Regular Expression"), this);
  ckRegExp_->setObjectName("ckRegExp");
  ckCaseSense_ = new QCheckBox(tr("Case Sensitive"), this);
  ckCaseSense_->setObjectName("ckCaseSense");
  textOptions->addWidget(ckRegExp_);
  textOptions->addWidget(ckCaseSense_);
  layout->addWidget(Indented(this, textOptions));
  auto* valueRow = new QHBoxLayout;
  raValueComp_ = new QRadioButton(tr("Value Compare"), this);
  raValueComp_->setObjectName("raValueComp");
  cbValueComp_ = new QComboBox(this);
  cbValueComp_->setObjectName("cbValueComp");
  valueRow->addWidget(raValueComp_);
  valueRow->addWidget(cbValueComp_, 1);
  layout->addLayout(valueRow);
  auto* line = new QFrame(this);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  ckMultiCol_ = new QCheckBox(tr("Multi-Column Compare"), this);
  ckMultiCol_->setObjectName("ckMultiCol");
  layout->addWidget(ckMultiCol_);
  auto* grid = new QGridLayout;
  grid->setSpacing(3);
  lbColLogic_ = new QLabel(tr("Logic Between Columns"), this);
  lbColLogic_->setObjectName("lbColLogic");
  cbColLogic_ = new QComboBox(this);
  cbColLogic_->setObjectName("cbColLogic");
  lbSep_ = new QLabel(tr("Column Separate by"), this);
  lbSep_->setObjectName("lbSep");
  cbSep_ = new QComboBox(this);
  cbSep_->setObjectName("cbSep");
  grid->addWidget(lbColLogic_, 0, 0);
  grid->addWidget(cbColLogic_, 0, 1);
  grid->addWidget(lbSep_, 1, 0);
  grid->addWidget(cbSep_, 1, 1);
  layout->addWidget(Indented(this, grid));

  cbTextComp_->addItem(tr("Include text"), 2);
  cbTextComp_->addItem(tr("Not include text"), 3);
  cbTextComp_->addItem(tr("Whole text matched"), 4);
  cbTextComp_->addItem(tr("Not whole text matched"), 5);
  cbTextComp_->addItem(tr("Text is empty"), 1);
  cbTextComp_->addItem(tr("Text is not empry"), 0);
  const char* const comparisons[] = {"=", "!=", ">", "<", "In range", "Out of range"};
  for (int i = 0; i < 6; ++i) cbValueComp_->addItem(comparisons[i], i + 1);
  cbColLogic_->addItem(tr("Logic AND"), SearchCriteria::kColumnsAnd);
  cbColLogic_->addItem(tr("Logic OR"), SearchCriteria::kColumnsOr);
  cbSep_->addItem(",", 44);
  cbSep_->addItem(";", 59);
  cbSep_->addItem("Space", 32);

  if (mode == SearchCriteria::Value) {
    raValueComp_->setChecked(true);
    SelectValue(cbValueComp_, flags & SearchCriteria::kComparisonMask);
    cbTextComp_->setCurrentIndex(0);
  } else {
    raTextComp_->setChecked(true);
    SelectValue(cbTextComp_, mode);
    cbValueComp_->setCurrentIndex(0);
    ckCaseSense_->setChecked(flags & SearchCriteria::kCaseSensitive);
    ckRegExp_->setChecked(flags & SearchCriteria::kRegExp);
  }
  switch (flags & SearchCriteria::kColumnLogicMask) {
    case SearchCriteria::kOneColumn:
      cbColLogic_->setCurrentIndex(0);
      ckMultiCol_->setChecked(false);
      break;
    case SearchCriteria::kColumnsOr:
      cbColLogic_->setCurrentIndex(1);
      ckMultiCol_->setChecked(true);
      break;
    case SearchCriteria::kColumnsAnd:
      cbColLogic_->setCurrentIndex(0);
      ckMultiCol_->setChecked(true);
      break;
    default:
      break;
  }
  const int sep = cbSep_->findData(int(uchar(separator)));
  cbSep_->setCurrentIndex(sep);

  connect(raTextComp_, &QRadioButton::clicked, this, &SearchOptionWidget::on_raTextComp_clicked);
  connect(raValueComp_, &QRadioButton::clicked, this, &SearchOptionWidget::on_raValueComp_clicked);
  connect(ckRegExp_, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckRegExp_clicked);
  connect(ckCaseSense_, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckCaseSense_clicked);
  connect(ckMultiCol_, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckMultiCol_clicked);
  connect(cbTextComp_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &SearchOptionWidget::on_cbTextComp_currentIndexChanged);
  connect(cbValueComp_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &SearchOptionWidget::on_cbValueComp_currentIndexChanged);
  connect(cbSep_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &SearchOptionWidget::on_cbSep_currentIndexChanged);
  connect(cbColLogic_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &SearchOptionWidget::on_cbColLogic_currentIndexChanged);
  Apply(false);
  updating_ = false;
  setFocus();
}

void SearchOptionWidget::on_ckMultiCol_clicked() {
  multiColumn_ = ckMultiCol_->isChecked();
  ApplyIfIdle();
}

void SearchOptionWidget::Apply(bool store) {
  const bool was = updating_;
  updating_ = true;
  const bool text = raTextComp_->isChecked();
  const bool range = raValueComp_->isChecked() && cbValueComp_->currentData().toInt() >= 5;
  const int textMode = cbTextComp_->currentData().toInt();
  const bool emptiness = textMode == 0 || textMode == 1;
  cbTextComp_->setEnabled(text);
  cbValueComp_->setEnabled(!text);
  ckCaseSense_->setEnabled(text && !emptiness);
  ckRegExp_->setEnabled(text && !emptiness);
  ckMultiCol_->setChecked(!range && multiColumn_);
  ckMultiCol_->setEnabled(!range);
  const bool columns = !range && ckMultiCol_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{cbColLogic_, lbColLogic_, cbSep_, lbSep_})
    w->setEnabled(columns);
  if (store) {
    const int sepValue = cbSep_->currentData().toInt();
    const char separator = sepValue > 255 ? 0 : char(sepValue);
    qint32 mode = 0, flags = 0;
    if (text) {
      mode = textMode;
      flags = ckCaseSense_->isChecked() ? SearchCriteria::kCaseSensitive : SearchCriteria::kCaseInsensitive;
      if (ckRegExp_->isChecked()) flags |= SearchCriteria::kRegExp;
    } else {
      mode = SearchCriteria::Value;
      flags = cbValueComp_->currentData().toInt();
    }
    flags |= ckMultiCol_->isChecked() ? cbColLogic_->currentData().toInt() : SearchCriteria::kOneColumn;
    bar_->SetCompareOptions(mode, flags, separator);
  }
  updating_ = was;
}
