#include "la/reports/AdvSearchWidget.h"

#include "decode/SearchCriteria.h"
#include "la/reports/SearchColSelWidget.h"
#include "la/reports/SearchOptionWidget.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

const char* const kFocusStyle = "QLineEdit:focus{ background: rgb(0, 255, 255); }";
const char* const kNotFoundStyle = "QLineEdit { background: rgb(255, 128, 128); }";

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText("...");
  button->setIcon(QIcon(icon));
  return button;
}

}  // namespace

AdvSearchWidget::AdvSearchWidget(SearchCriteria* criteria, QWidget* parent)
    : QWidget(parent), criteria_(criteria) {
  setObjectName("AdvSearchWidget");
  resize(666, 28);
  setMaximumHeight(28);
  QFont arial = font();
  arial.setFamily("Arial");
  setFont(arial);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(1);
  row->setContentsMargins(0, 0, 0, 0);
  bnSearchSetting_ = MakeButton(this, "bnSearchSetting", ":/image/res/XWT_SearchTxt.png");
  bnSearchSetting_->setFixedSize(23, 23);
  bnSearchSetting_->setIconSize(QSize(32, 32));
  bnSearchSetting_->setToolTip(tr("Search Options"));
  row->addWidget(bnSearchSetting_);

  wdProgress_ = new QWidget(this);
  wdProgress_->setObjectName("wdProgress");
  auto* progressRow = new QHBoxLayout(wdProgress_);
  progressRow->setSpacing(3);
  progressRow->setContentsMargins(0, 0, 0, 0);
  pbProgress_ = new QProgressBar(wdProgress_);
  pbProgress_->setObjectName("pbProgress");
  pbProgress_->setFormat("%p%");
  ckSearchView_ = new QCheckBox(tr("Search View"), wdProgress_);
  ckSearchView_->setObjectName("ckSearchView");
  bnCancel_ = MakeButton(wdProgress_, "bnCancel", ":/icon/res/XWT_Close_Red.png");
  progressRow->addWidget(pbProgress_, 1);
  progressRow->addWidget(ckSearchView_);
  progressRow->addWidget(bnCancel_);
  row->addWidget(wdProgress_, 1);

  wdInput_ = new QWidget(this);
  wdInput_->setObjectName("wdInput");
  auto* inputRow = new QHBoxLayout(wdInput_);
  inputRow->setSpacing(2);
  inputRow->setContentsMargins(0, 0, 0, 0);
  cbSearchCol_ = new QComboBox(wdInput_);
  cbSearchCol_->setObjectName("cbSearchCol");
  cbSearchCol_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  lbTextLead_ = new QLabel("V > ", wdInput_);
  lbTextLead_->setObjectName("lbTextLead");
  edText1_ = new QLineEdit(wdInput_);
  edText1_->setObjectName("edText1");
  lbTextMid_ = new QLabel("< V <", wdInput_);
  lbTextMid_->setObjectName("lbTextMid");
  edText2_ = new QLineEdit(wdInput_);
  edText2_->setObjectName("edText2");
  // The criteria hold 63 bytes of text, or 31 per range bound.
  edText1_->setMaxLength(SearchCriteria::kTextBytes - 1);
  edText2_->setMaxLength(SearchCriteria::kBoundBytes - 1);
  lbTextOption_ = new QLabel(wdInput_);
  lbTextOption_->setObjectName("lbTextOption");
  bnSearchUp_ = MakeButton(wdInput_, "bnSearchUp", ":/image/res/XWT_SearchUp.png");
  bnSearchUp_->setText(tr("Up"));
  bnSearchUp_->setToolTip(tr("Search Up"));
  bnSearchDown_ = MakeButton(wdInput_, "bnSearchDown", ":/image/res/XWT_SearchDown.png");
  bnSearchDown_->setText(tr("Down"));
  bnSearchDown_->setToolTip(tr("Search Down"));
  spSearchIndex_ = new QSpinBox(wdInput_);
  spSearchIndex_->setObjectName("spSearchIndex");
  spSearchIndex_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  for (QWidget* w :
       std::initializer_list<QWidget*>{cbSearchCol_, lbTextLead_, edText1_, lbTextMid_, edText2_,
                                       lbTextOption_, bnSearchUp_, bnSearchDown_, spSearchIndex_})
    inputRow->addWidget(w);
  inputRow->setStretchFactor(edText1_, 1);
  inputRow->setStretchFactor(edText2_, 1);
  row->addWidget(wdInput_, 1);
  spSearchIndex_->hide();
  edText1_->setStyleSheet(kFocusStyle);
  edText2_->setStyleSheet(kFocusStyle);

  connect(bnSearchSetting_, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchSetting_clicked);
  connect(bnSearchUp_, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchUp_clicked);
  connect(bnSearchDown_, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchDown_clicked);
  connect(cbSearchCol_, qOverload<int>(&QComboBox::activated), this,
          &AdvSearchWidget::on_cbSearchCol_activated);
  connect(bnCancel_, &QToolButton::clicked, this, &AdvSearchWidget::on_bnCancel_clicked);
  connect(edText1_, &QLineEdit::textChanged, this, &AdvSearchWidget::on_edText1_textChanged);
  connect(edText2_, &QLineEdit::textChanged, this, &AdvSearchWidget::on_edText2_textChanged);
  connect(spSearchIndex_, qOverload<int>(&QSpinBox::valueChanged), this,
          &AdvSearchWidget::on_spSearchIndex_valueChanged);
  RefreshInputs();
}

void AdvSearchWidget::FillColumnList(QAbstractItemModel* source) {
  updating_ = true;
  cbSearchCol_->clear();
  source_ = source;
  if (source) {
    cbSearchCol_->addItem(tr("Search All Fields"), QVariant::fromValue<qulonglong>(~quint64(0)));
    for (int c = 0; c < source->columnCount(); ++c)
      cbSearchCol_->addItem(source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                            QVariant::fromValue<qulonglong>(quint64(1) << (c % 64)));
    cbSearchCol_->addItem(tr("Selected Fields") + "...", QVariant::fromValue<qulonglong>(0));
    cbSearchCol_->setCurrentIndex(0);
  }
  setEnabled(source != nullptr);
  bnSearchUp_->setEnabled(source != nullptr);
  bnSearchDown_->setEnabled(source != nullptr);
  RefreshInputs();
  updating_ = false;
}

void AdvSearchWidget::SetColumnMask(quint64 mask) {
  criteria_->columnMask = mask;
  emit sig_UpdateSearchOption();
  RefreshInputs();
}

void AdvSearchWidget::SetCompareOptions(qint32 mode, qint32 flags, char separator) {
  criteria_->mode = mode;
  criteria_->flags = flags;
  criteria_->separator = separator;
  emit sig_UpdateSearchOption();
  RefreshInputs();
}

bool AdvSearchWidget::TakeSearchTexts() {
  if (!edText2_->isHidden()) {
    criteria_->SetRangeTexts(edText1_->text(), edText2_->text());
    return !edText1_->text().isEmpty() && !edText2_->text().isEmpty();
  }
  if (!edText1_->isHidden()) {
    criteria_->SetText(edText1_->text());
    return !edText1_->text().isEmpty();
  }
  return true;
}

void AdvSearchWidget::ShowSearchStarted(bool live) {
  searching_ = true;
  live_ = live;
  ShowProgress(tr("Initializing..."), 0);
  RefreshInputs();
}

void AdvSearchWidget::ShowProgress(const QString& text, int value) {
  pbProgress_->setFormat(text);
  pbProgress_->setValue(value);
}

void AdvSearchWidget::ShowSearchFinished(bool found) {
  searching_ = false;
  const char* style = found ? kFocusStyle : kNotFoundStyle;
  edText1_->setStyleSheet(style);
  edText2_->setStyleSheet(style);
  RefreshInputs();
  edText1_->setFocus();
}

void AdvSearchWidget::ShowResultIndex(int index, int count) {
  const bool was = updating_;
  updating_ = true;
  spSearchIndex_->setSuffix(QString(" / %1").arg(count));
  spSearchIndex_->setRange(1, count);
  spSearchIndex_->setValue(index + 1);
  spSearchIndex_->show();
  updating_ = was;
}

bool AdvSearchWidget::IsSearchViewChecked() const { return ckSearchView_->isChecked(); }

void AdvSearchWidget::SetSearchViewChecked(bool on) { ckSearchView_->setChecked(on); }

void AdvSearchWidget::Retranslate() {
  ckSearchView_->setText(tr("Search View"));
  if (source_) FillColumnList(source_);
  RefreshInputs();
}

void AdvSearchWidget::FocusSearchText() { edText1_->setFocus(); }

void AdvSearchWidget::RefreshInputs() {
  wdInput_->setVisible(!searching_);
  wdProgress_->setVisible(searching_);
  ckSearchView_->setVisible(searching_ && live_);
  if (searching_) spSearchIndex_->hide();
  const qint32 mode = criteria_->mode;
  const int comparison = criteria_->flags & SearchCriteria::kComparisonMask;
  QString lead, mid;
  bool showLead = true, showText1 = true, showMid = false, showText2 = false;
  switch (mode) {
    case SearchCriteria::NotEmpty:
      lead = tr("Text is not empty");
      showText1 = false;
      break;
    case SearchCriteria::Empty:
      lead = tr("Text is empty");
      showText1 = false;
      break;
    case SearchCriteria::Includes:
      lead = tr("Text includes");
      break;
    case SearchCriteria::NotIncludes:
      lead = tr("Text not includes");
      break;
    case SearchCriteria::Whole:
      lead = tr("Text matched");
      break;
    case SearchCriteria::NotWhole:
      lead = tr("Text not matched");
      break;
    default:
      switch (comparison) {
        case 1:
          lead = tr("Value") + " =";
          break;
        case 2:
          lead = tr("Value") + " !=";
          break;
        case 3:
          lead = tr("Value") + " >";
          break;
        case 4:
          lead = tr("Value") + " <";
          break;
        case 5:
          showLead = false;
          showMid = showText2 = true;
          mid = "< " + tr("Value") + " <";
          break;
        case 6:
          lead = tr("Value") + " <";
          showMid = showText2 = true;
          mid = "OR " + tr("Value") + " >";
          break;
        default:
          lead = tr("Value");
          break;
      }
      break;
  }
  lbTextLead_->setText(lead);
  lbTextMid_->setText(mid);
  lbTextLead_->setVisible(showLead);
  edText1_->setVisible(showText1);
  lbTextMid_->setVisible(showMid);
  edText2_->setVisible(showText2);
  edText1_->setMaxLength(showText2 ? SearchCriteria::kBoundBytes - 1 : SearchCriteria::kTextBytes - 1);

  const bool textMode = mode >= SearchCriteria::Includes && mode <= SearchCriteria::NotWhole;
  const bool caseBit = criteria_->flags & SearchCriteria::kCaseSensitive;
  const bool regBit = criteria_->flags & SearchCriteria::kRegExp;
  if (textMode && (caseBit || regBit)) {
    QFont small("Arial");
    small.setPointSize(6);
    const QFontMetrics metrics(small);
    const int w = metrics.horizontalAdvance("EX"), h = metrics.height();
    const int n = int(caseBit) + int(regBit);
    QPixmap picture(w, h * n + 2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(small);
    if (caseBit) painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, "Aa");
    if (regBit) painter.drawText(QRect(0, caseBit ? h + 2 : 0, w, h), Qt::AlignCenter, "EX");
    painter.end();
    lbTextOption_->setPixmap(picture);
    lbTextOption_->setToolTip(tr("Match Case") + ": " + (caseBit ? tr("Yes") : tr("No")) + "\r\n" +
                              tr("Use Regular Expression") + ": " + (regBit ? tr("Yes") : tr("No")));
    lbTextOption_->show();
  } else {
    lbTextOption_->hide();
    lbTextOption_->setToolTip(QString());
  }
}

void AdvSearchWidget::on_bnSearchSetting_clicked() {
  auto* popup = new SearchOptionWidget(criteria_->mode, criteria_->flags, criteria_->separator, this);
  popup->move(bnSearchSetting_->mapToGlobal(QPoint(0, bnSearchSetting_->height() + 1)));
  popup->show();
}

void AdvSearchWidget::on_bnSearchUp_clicked() {
  if (TakeSearchTexts()) emit sig_StartSearch(true);
}

void AdvSearchWidget::on_bnSearchDown_clicked() {
  if (TakeSearchTexts()) emit sig_StartSearch(false);
}

void AdvSearchWidget::on_cbSearchCol_activated(int index) {
  if (updating_) return;
  const quint64 value = cbSearchCol_->itemData(index).toULongLong();
  if (value != 0) {
    criteria_->columnMask = value;
    emit sig_UpdateSearchOption();
    return;
  }
  QStringList titles;
  for (int c = 0; source_ && c < source_->columnCount(); ++c)
    titles << source_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  auto* popup = new SearchColSelWidget(this, titles, criteria_->columnMask);
  popup->move(cbSearchCol_->mapToGlobal(QPoint(0, cbSearchCol_->height() + 1)));
  popup->show();
}

void AdvSearchWidget::on_bnCancel_clicked() { emit sig_ForceStopSearch(); }

void AdvSearchWidget::on_edText1_textChanged() {
  edText1_->setStyleSheet(kFocusStyle);
  edText2_->setStyleSheet(kFocusStyle);
}

void AdvSearchWidget::on_edText2_textChanged() { on_edText1_textChanged(); }

void AdvSearchWidget::on_spSearchIndex_valueChanged(int value) {
  if (updating_) return;
  if (TakeSearchTexts()) emit sig_JpToSearch(value - 1);
}

void AdvSearchWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3) {
    if (TakeSearchTexts()) emit sig_StartSearch((event->modifiers() & Qt::ShiftModifier) != 0);
    return;
  }
  event->ignore();
}
