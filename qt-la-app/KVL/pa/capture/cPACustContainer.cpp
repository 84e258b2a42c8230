#include "pa/capture/cPACustContainer.h"

#include "pa/capture/cPACustLA.h"
#include "pa/capture/cPACustMMC.h"
#include "pa/capture/cPACustSD.h"
#include "widgets/WidgetResources.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

cPACustContainer::cPACustContainer(const PAChannelSet& set, bool informationMode, int kind, QWidget* parent)
    : QDialog(parent),
      m_set(set),
      m_kind(kind),
      m_informationMode(informationMode),
      m_openedSource(set.source) {
  InitWidgetResources();
  BuildForm();
  RetranslateUi();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QMetaObject::connectSlotsByName(this);

  int choice = m_set.source;
  if (m_informationMode) {
    cancelButton->hide();
    defaultButton->hide();
    m_Sel_LA_A->hide();
    m_Sel_LA_B->hide();
    choice = m_kind == 1 ? PAChannelSet::kProbe : PAChannelSet::kNoPage;
  }
  // No choice has this source, so the first choice always builds its page.
  m_set.source = -1;
  if (choice >= PAChannelSet::kProbe && choice <= PAChannelSet::kNoPage) ChoosePage(choice);
}

cPACustContainer::~cPACustContainer() { delete m_page; }

void cPACustContainer::BuildForm() {
  setObjectName(QStringLiteral("cPACustContainer"));
  resize(788, 658);
  setFont(QFont(QStringLiteral("Arial"), 10));
  m_Sel_eMMC = new QRadioButton(this);
  m_Sel_eMMC->setObjectName(QStringLiteral("m_Sel_eMMC"));
  m_Sel_eMMC->setGeometry(30, 10, 231, 19);
  m_Sel_LA_A = new QRadioButton(this);
  m_Sel_LA_A->setObjectName(QStringLiteral("m_Sel_LA_A"));
  m_Sel_LA_A->setGeometry(300, 10, 201, 19);
  m_Sel_LA_B = new QRadioButton(this);
  m_Sel_LA_B->setObjectName(QStringLiteral("m_Sel_LA_B"));
  m_Sel_LA_B->setGeometry(520, 10, 201, 19);

  auto* pageArea = new QWidget(this);
  pageArea->setObjectName(QStringLiteral("gridLayoutWidget"));
  pageArea->setGeometry(10, 30, 761, 571);
  gridLayout = new QGridLayout(pageArea);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setContentsMargins(0, 0, 0, 0);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line_2"));
  line->setGeometry(40, 600, 671, 20);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* buttonArea = new QWidget(this);
  buttonArea->setObjectName(QStringLiteral("layoutWidget"));
  buttonArea->setGeometry(40, 610, 671, 41);
  auto* buttons = new QHBoxLayout(buttonArea);
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  buttons->setContentsMargins(0, 0, 0, 0);
  defaultButton =
      new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_DEFAULT.png")), QString(), buttonArea);
  defaultButton->setObjectName(QStringLiteral("defaultButton"));
  okButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), QString(), buttonArea);
  okButton->setObjectName(QStringLiteral("okButton"));
  cancelButton =
      new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), QString(), buttonArea);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(defaultButton);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
}

void cPACustContainer::RetranslateUi() {
  setWindowTitle(tr("Custom Channel Settings"));
  m_Sel_eMMC->setText(m_kind == 4 ? tr("SD3 Probe - Slot B") : tr("eMMC Probe - Slot B"));
  m_Sel_LA_A->setText(tr("LA Probe - Slot A"));
  m_Sel_LA_B->setText(tr("LA Probe - Slot B"));
  defaultButton->setText(tr("Default"));
  okButton->setText(tr("OK"));
  cancelButton->setText(tr("Cancel"));
}

void cPACustContainer::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void cPACustContainer::on_m_Sel_eMMC_clicked() { ChoosePage(PAChannelSet::kProbe); }
void cPACustContainer::on_m_Sel_LA_A_clicked() { ChoosePage(PAChannelSet::kSlotA); }
void cPACustContainer::on_m_Sel_LA_B_clicked() { ChoosePage(PAChannelSet::kSlotB); }

void cPACustContainer::ChoosePage(int choice) {
  if (choice == m_set.source) return;
  RemovePage();
  switch (choice) {
    case PAChannelSet::kProbe:
      if (m_kind == 1)
        m_probePage = new cPACustMMC(m_set.probe, m_informationMode);
      else
        m_probePage = new cPACustSD(m_set.probe, m_informationMode);
      m_page = m_probePage;
      break;
    case PAChannelSet::kSlotA:
      m_laPage = new cPACustLA(m_set.slotA, true, m_kind, m_informationMode);
      m_page = m_laPage;
      break;
    case PAChannelSet::kSlotB:
      m_laPage = new cPACustLA(m_set.slotB, false, m_kind, m_informationMode);
      m_page = m_laPage;
      break;
    default:
      break;
  }
  if (m_page) InstallPage();
  m_set.source = choice;
  QRadioButton* button = choice == PAChannelSet::kProbe   ? m_Sel_eMMC
                         : choice == PAChannelSet::kSlotA ? m_Sel_LA_A
                         : choice == PAChannelSet::kSlotB ? m_Sel_LA_B
                                                          : nullptr;
  if (button) button->setChecked(true);
}

void cPACustContainer::InstallPage() {
  gridLayout->addWidget(m_page, 0, 0);
  m_page->show();
  if (m_probePage) {
    connect(this, &cPACustContainer::okClick, m_probePage, &cCommonPACust::SettingOK, Qt::DirectConnection);
    connect(this, &cPACustContainer::defaultClick, m_probePage, &cCommonPACust::SettingDefault,
            Qt::DirectConnection);
  } else if (m_laPage) {
    connect(this, &cPACustContainer::okClick, m_laPage, &cPACustLA::SettingOK, Qt::DirectConnection);
    connect(this, &cPACustContainer::defaultClick, m_laPage, &cPACustLA::SettingDefault,
            Qt::DirectConnection);
  }
}

void cPACustContainer::RemovePage() {
  if (!m_page) return;
  m_page->hide();
  gridLayout->removeWidget(m_page);
  SavePage();
  disconnect(this, &cPACustContainer::okClick, nullptr, nullptr);
  disconnect(this, &cPACustContainer::cancelClick, nullptr, nullptr);
  disconnect(this, &cPACustContainer::defaultClick, nullptr, nullptr);
  delete m_page;
  m_page = nullptr;
  m_probePage = nullptr;
  m_laPage = nullptr;
}

void cPACustContainer::CopyPageRecord(int source) {
  if (source == PAChannelSet::kProbe && m_probePage)
    m_set.probe = m_probePage->GetRecord();
  else if (source == PAChannelSet::kSlotA && m_laPage)
    m_set.slotA = m_laPage->GetRecord();
  else if (source == PAChannelSet::kSlotB && m_laPage)
    m_set.slotB = m_laPage->GetRecord();
}

void cPACustContainer::SavePage() {
  emit okClick();
  CopyPageRecord(m_set.source);
}

void cPACustContainer::on_okButton_clicked() {
  emit okClick();
  int source = -1;
  if (m_Sel_eMMC->isChecked())
    source = PAChannelSet::kProbe;
  else if (m_Sel_LA_A->isChecked())
    source = PAChannelSet::kSlotA;
  else if (m_Sel_LA_B->isChecked())
    source = PAChannelSet::kSlotB;
  if (source >= 0) {
    CopyPageRecord(source);
    m_set.source = source;
  }
  // The information view only shows the probe wiring; the wiring in force
  // stays the one the caller had.
  if (m_informationMode) m_set.source = m_openedSource;
  accept();
}

void cPACustContainer::on_cancelButton_clicked() {
  emit cancelClick();
  reject();
}

void cPACustContainer::on_defaultButton_clicked() { emit defaultClick(); }
