// What the tool bar offers protocol-analyzer and ziziderov pages: the
// report search, the current-record line, the window menus and the PA
// waveform-display menu.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <array>

#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

namespace {
const char* const kWaveformTexts0[] = {QT_TRANSLATE_NOOP("LaToolBar", "Hide Waveforms "),
                                       QT_TRANSLATE_NOOP("LaToolBar", "Show Waveforms ")};
const char* const kWaveformTexts1[] = {QT_TRANSLATE_NOOP("LaToolBar", "Hide Waveforms "),
                                       QT_TRANSLATE_NOOP("LaToolBar", "Show All Waveforms "),
                                       QT_TRANSLATE_NOOP("LaToolBar", "Show Primary Waveforms "),
                                       QT_TRANSLATE_NOOP("LaToolBar", "Show Secondary Waveforms ")};
const char* const kWaveformTexts2[] = {QT_TRANSLATE_NOOP("LaToolBar", "No Support Waveforms ")};

QStringList WaveformTexts(int mode) {
  QStringList texts;
  auto take = [&texts](const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i) texts << LaToolBar::tr(list[i]);
  };
  if (mode == 0) take(kWaveformTexts0, std::size(kWaveformTexts0));
  if (mode == 1) take(kWaveformTexts1, std::size(kWaveformTexts1));
  if (mode == 2) take(kWaveformTexts2, std::size(kWaveformTexts2));
  return texts;
}

// Data of the PA window menu's Ethernet entries and extra windows.
constexpr int kExtraWindowData = 256;
constexpr int kAteReportData = 768;
}  // namespace

QLineEdit* LaToolBar::SearchEdit() const {
  return IsPaPage() ? m_pUi->bnPaSearchEdit : m_pUi->bnEaSearchEdit;
}
QComboBox* LaToolBar::SearchSelect() const {
  return IsPaPage() ? m_pUi->bnPaSearchSelect : m_pUi->bnEaSearchSelect;
}

void LaToolBar::AddSearchFieldName(QString name) {
  m_fSearchAvailable = !name.isEmpty();
  if (name.isEmpty())
    SearchSelect()->clear();
  else
    SearchSelect()->addItem(name);
  UpdateEnableStates();
}

void LaToolBar::ResetSearch() { emit sig_bnSearchChange(QString(), nullptr, SearchSelect()->currentIndex()); }

void LaToolBar::GetSearchState(QString& text, int* piField) const {
  text = SearchEdit()->text();
  if (piField) *piField = SearchSelect()->currentIndex();
}

QString LaToolBar::SearchText() const { return SearchEdit()->text(); }

void LaToolBar::SetSearchState(QString text, int iField) {
  SearchEdit()->setText(text);
  SearchSelect()->setCurrentIndex(iField);
}

int LaToolBar::StepSearchAnimation() {
  static const std::array<QPixmap, 4> pictures = {
      QPixmap(":/image/res/XWT_SearchTxt_0.png"), QPixmap(":/image/res/XWT_SearchTxt_1.png"),
      QPixmap(":/image/res/XWT_SearchTxt_2.png"), QPixmap(":/image/res/XWT_SearchTxt_3.png")};
  static int counter = 0;
  counter = (counter + 1) % 4;
  m_pUi->bnPaSearchLabel->setPixmap(pictures[size_t(counter)]);
  return counter;
}

void LaToolBar::on_bnPaSearchEdit_textChanged(QString arg1) {
  emit sig_bnSearchChange(arg1, nullptr, m_pUi->bnPaSearchSelect->currentIndex());
}

void LaToolBar::on_bnEaSearchEdit_textChanged(QString arg1) {
  emit sig_bnSearchChange(arg1, nullptr, m_pUi->bnEaSearchSelect->currentIndex());
}

void LaToolBar::on_bnPaSearchSelect_currentIndexChanged(int index) {
  if (!m_pUi->bnPaSearchEdit->text().isEmpty() && index != -1)
    emit sig_bnSearchChange(m_pUi->bnPaSearchEdit->text(), nullptr, index);
}

void LaToolBar::on_bnEaSearchSelect_currentIndexChanged(int index) {
  if (!m_pUi->bnEaSearchEdit->text().isEmpty() && index != -1)
    emit sig_bnSearchChange(m_pUi->bnEaSearchEdit->text(), nullptr, index);
}

bool LaToolBar::eventFilter(QObject* obj, QEvent* ev) {
  auto* edit = qobject_cast<QLineEdit*>(obj);
  if (edit && (edit == m_pUi->bnPaSearchEdit || edit == m_pUi->bnEaSearchEdit)) {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
      edit->clear();
    } else if (ev->type() == QEvent::FocusIn) {
      edit->setStyleSheet(
          "QLineEdit { background: rgb(0, 255, 255); selection-background-color: rgb(233, 99, 0); }");
    } else if (ev->type() == QEvent::FocusOut) {
      edit->setStyleSheet(QString());
    }
  }
  return QWidget::eventFilter(obj, ev);
}

void LaToolBar::changeEvent(QEvent* ev) {
  QWidget::changeEvent(ev);
  if (ev->type() != QEvent::LanguageChange) return;
  SearchEdit()->setPlaceholderText(tr("Search"));
  if (SearchSelect()->count() > 0 && !SearchSelect()->itemText(0).isEmpty())
    SearchSelect()->setItemText(0, tr("Search All Field  "));
  RetranslateToolBar();
}

void LaToolBar::SetCurrentLineText(int iLine) {
  if (iLine < 0 || m_pUi->bnPaLine->text() == QString::number(iLine)) return;
  const QString text = QString::number(iLine);
  m_pUi->bnPaLine->setText(text);
  FitLineEditWidth(text);
}

void LaToolBar::FitLineEditWidth(QString text) {
  if (text.size() < 3) text = QStringLiteral("999");
  text += QLatin1Char('9');
  m_pUi->bnPaLine->setFixedSize(m_pMetrics->horizontalAdvance(text), m_pUi->bnPaLine->height());
}

void LaToolBar::on_TextEdited(QString txt) {
  FitLineEditWidth(txt);
  bool ok = false;
  const qint64 line = txt.toLongLong(&ok);
  if (!txt.isEmpty() && ok && line > 0 && line <= m_iTotalLines) {
    m_pUi->bnPaLine->setStyleSheet(QString());
    emit sig_bnPALineTextEdited(txt);
  } else {
    m_pUi->bnPaLine->setStyleSheet("border: 1px solid red");
  }
}

void LaToolBar::SetTotalLineCount(int n) {
  const QString text = QString("/ %1").arg(n);
  m_pUi->bnPaTotalLine->setText(text);
  m_pUi->bnPaTotalLine->setFixedSize(m_pMetrics->horizontalAdvance(text), m_pUi->bnPaTotalLine->height());
  m_iTotalLines = n;
  UpdateEnableStates();
}

void LaToolBar::BuildPaWindowMenu() {
  if (!m_pWindowMenu) return;
  const QList<QAction*> existing = m_pWindowMenu->actions();
  const char* const reports[] = {QT_TR_NOOP("Show Both Report"), QT_TR_NOOP("Show Main Report"),
                                 QT_TR_NOOP("Show Secondary Report")};
  if (!existing.isEmpty()) {
    // Re-translation: only the report entries carry translated texts of their own.
    if (existing.size() > 4) {
      existing[0]->setText(tr("Report List"));
      for (int i = 0; i < 3; ++i) existing[2 + i]->setText(tr(reports[i]));
    }
    return;
  }
  QAction* list = m_pWindowMenu->addAction(QIcon(":/icon/res/XWT_ShowSearchResult.png"), tr("Report List"));
  list->setCheckable(true);
  list->setChecked(true);
  list->setData(0);
  m_pWindowMenu->addSeparator();
  const char* const icons[] = {":/icon/res/XWT_ShowSplitWin.png", ":/icon/res/XWT_ShowLeftWin.png",
                               ":/icon/res/XWT_ShowRightWin.png"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = m_pWindowMenu->addAction(QIcon(icons[i]), tr(reports[i]));
    a->setCheckable(true);
    a->setData(2 + i);
  }
  m_pPaActionSeparator = m_pWindowMenu->addSeparator();
  QAction* avtp = m_pWindowMenu->addAction(tr("Export AVTP Media..."));
  QAction* ethernet = m_pWindowMenu->addAction(tr("Ethernet Report..."));
  QAction* rcp = m_pWindowMenu->addAction(tr("RCP Endpoint Settings..."));
  for (QAction* a : {avtp, ethernet, rcp}) a->setData(kExtraWindowData);
  connect(avtp, &QAction::triggered, this, [this] { emit sig_bnExportAvtpMedia_clicked(); });
  connect(ethernet, &QAction::triggered, this, [this] { emit sig_bnEthernetReport_clicked(); });
  connect(rcp, &QAction::triggered, this, [this] { emit sig_bnRcpSettings_clicked(); });
  m_lstPaActions = {m_pPaActionSeparator, avtp, ethernet, rcp};
  SetPaActionsVisible(m_fPaActionsVisible);
}

void LaToolBar::BuildPxWindowMenu() {
  if (!m_pPxWindowMenu) return;
  const QList<QAction*> before = m_pPxWindowMenu->actions();
  const bool listChecked = !before.isEmpty() && before.first()->isChecked();
  m_pPxWindowMenu->clear();
  QAction* list = m_pPxWindowMenu->addAction(QIcon(":/icon/res/XWT_ShowSearchResult.png"), tr("Report List"));
  list->setCheckable(true);
  list->setChecked(listChecked);
  list->setData(0);
  m_pPxWindowMenu->addSeparator();
  QAction* ate = m_pPxWindowMenu->addAction(QIcon(":/icon/res/XWT_ShowSearchResult.png"), tr("ATE Report"));
  ate->setCheckable(true);
  ate->setData(kAteReportData);
  QMenu* layout = m_pPxWindowMenu->addMenu(QIcon(":/icon/res/XWT_ShowSplitWin.png"), tr("Display Layout"));
  const struct {
    const char* text;
    int data;
  } layouts[] = {{QT_TR_NOOP("Horizontal Display"), 4096},
                 {QT_TR_NOOP("Horizontal Display x2"), 8192},
                 {QT_TR_NOOP("Horizontal Display x3"), 12288},
                 {QT_TR_NOOP("Vertical Display"), 16384},
                 {QT_TR_NOOP("Vertical Display x2"), 20480},
                 {QT_TR_NOOP("Vertical Display x3"), 24576},
                 {nullptr, 0},
                 {QT_TR_NOOP("Float Protocol Analyzer Window"), 1048576},
                 {QT_TR_NOOP("Float Logic Analyzer Window"), 2097152},
                 {QT_TR_NOOP("Float Ziziderov Window"), 4194304}};
  for (const auto& l : layouts) {
    if (!l.text) {
      layout->addSeparator();
      continue;
    }
    layout->addAction(tr(l.text))->setData(l.data);
  }
}

void LaToolBar::SetPaActionsVisible(bool fShow) {
  m_fPaActionsVisible = fShow;
  for (QAction* a : m_lstPaActions) a->setVisible(fShow);
}

void LaToolBar::AddExtraRuntimeWindow(QIcon icon, QString name, uint id) {
  if (m_lstExtraWndIds.contains(id) || !m_pWindowMenu) return;
  m_lstExtraWndNames.append(name);
  m_lstExtraWndIds.append(id);
  m_pWindowMenu->addAction(icon, name)->setData(id);
}

void LaToolBar::RemoveExtraRuntimeWindows() {
  m_lstExtraWndNames.clear();
  m_lstExtraWndIds.clear();
  if (!m_pWindowMenu) return;
  const QList<QAction*> actions = m_pWindowMenu->actions();
  for (int i = actions.size() - 1; i >= 0; --i) {
    QAction* a = actions[i];
    if (a->data().isValid() && a->data().toInt() >= kExtraWindowData) {
      m_lstPaActions.removeAll(a);
      m_pWindowMenu->removeAction(a);
      a->deleteLater();
    }
  }
}

void LaToolBar::SetWindowMenuChecked(int iIndex, bool fChecked) {
  if (m_pWindowMenu && iIndex == 0) {
    for (QAction* a : m_pWindowMenu->actions())
      if (a->data().isValid() && a->data().toInt() == 0) a->setChecked(fChecked);
  }
  if (m_pPxWindowMenu && iIndex >= 512) {
    for (QAction* a : m_pPxWindowMenu->actions())
      if (a->data().isValid() && a->data().toInt() == iIndex) a->setChecked(fChecked);
  }
}

void LaToolBar::on_ChangeWindowMenu(QStringList strLst) {
  if (!m_pWindowMenu) return;
  const QList<QAction*> actions = m_pWindowMenu->actions();
  if (actions.size() < 5) return;
  if (strLst.size() < 2) {
    actions[3]->setText(tr("Show Main Report"));
    actions[4]->setText(tr("Show Secondary Report"));
    return;
  }
  for (int i = 0; i < strLst.size() && 3 + i < actions.size() && i < 2; ++i)
    actions[3 + i]->setText("Show " + strLst[i] + " Report");
}

QString LaToolBar::IncludeWaveformText(int iMode, int iIndex) { return WaveformTexts(iMode).value(iIndex); }

void LaToolBar::BuildIncludeWaveformMenu() {
  if (m_iPageKind != 2) return;
  if (m_iWfmMode == 2) {
    m_pUi->bnPaWaveform->setMenu(nullptr);
    m_iWfmDisplay = 0;
    UpdateEnableStates();
    return;
  }
  if (!m_pWfmDisplayMenu) {
    m_pWfmDisplayMenu = new QMenu(this);
    connect(m_pWfmDisplayMenu, &QMenu::triggered, this, &LaToolBar::onbnWFTMenu_clicked);
  }
  m_pWfmDisplayMenu->clear();
  for (const QString& text : WaveformTexts(m_iWfmMode))
    m_pWfmDisplayMenu->addAction(text)->setCheckable(true);
  m_pUi->bnPaWaveform->setMenu(m_pWfmDisplayMenu);
  const QList<QAction*> entries = m_pWfmDisplayMenu->actions();
  if (m_iWfmDisplay >= 0 && m_iWfmDisplay < entries.size()) entries[m_iWfmDisplay]->setChecked(true);
}

void LaToolBar::SetPaWaveformMode(int iMode) {
  m_iWfmMode = qBound(0, iMode, 2);
  BuildIncludeWaveformMenu();
}

void LaToolBar::SelectWaveformDisplay(int iIndex, bool fLabelChange, bool fRefreshDecode) {
  m_iWfmDisplay = iIndex;
  m_pUi->bnPaWaveform->setText(IncludeWaveformText(m_iWfmMode, iIndex));
  emit sig_bnIncludeWavefrom(iIndex, fLabelChange, fRefreshDecode);
  UpdateEnableStates();
}

void LaToolBar::onbnWFTMenu_clicked(QAction* pAction) {
  if (!pAction || !m_pWfmDisplayMenu) return;
  const QList<QAction*> entries = m_pWfmDisplayMenu->actions();
  const int i = entries.indexOf(pAction);
  for (QAction* a : entries) a->setChecked(false);
  pAction->setChecked(true);
  if (i < 0 || i == m_iWfmDisplay) return;
  const bool many = entries.size() > 2;
  if ((m_fWfmReselect && i != 0) || i != m_iLastWfmDisplay) {
    SelectWaveformDisplay(i, true, true);
    m_fWfmReselect = false;
  } else {
    SelectWaveformDisplay(i, many && m_iWfmDisplay != 0, many);
  }
  if (i != 0) m_iLastWfmDisplay = i;
}

void LaToolBar::SetZiziderovProtocolText(QString name) {
  if (!name.isEmpty()) m_strProtocol = name;
  m_pUi->bnEaDevPtc->setText(tr("Protocol") + ": " + m_strProtocol);
}
