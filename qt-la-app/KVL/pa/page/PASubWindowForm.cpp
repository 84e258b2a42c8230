#include "pa/page/PASubWindowForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("PASubWindow", text); }

QFont Font(const char* family) {
  QFont font(family, 10);
  font.setBold(false);
  font.setWeight(QFont::Normal);
  return font;
}

QDockWidget* Dock(QMainWindow* window, const char* name, int minWidth, int minHeight) {
  auto* dock = new QDockWidget(window);
  dock->setObjectName(name);
  dock->setMinimumSize(minWidth, minHeight);
  dock->setFont(Font("Arial"));
  dock->setContextMenuPolicy(Qt::PreventContextMenu);
  dock->setFloating(false);
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  return dock;
}

QTableView* ReportTable(QWidget* parent, const char* name) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setFont(Font("Courier"));
  view->setAutoScroll(false);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->horizontalHeader()->setHighlightSections(false);
  view->verticalHeader()->setDefaultSectionSize(20);
  return view;
}

QTextBrowser* DetailBrowser(QWidget* parent, const char* name) {
  auto* browser = new QTextBrowser(parent);
  browser->setObjectName(name);
  browser->setFont(Font("Courier"));
  browser->setLineWrapMode(QTextEdit::NoWrap);
  browser->setReadOnly(true);
  return browser;
}

}  // namespace

void PASubWindowForm::setupUi(QMainWindow* window) {
  if (window->objectName().isEmpty()) window->setObjectName("PASubWindow");
  window->resize(852, 635);
  window->setFont(QFont("Arial", 10));

  centralwidget = new QWidget(window);
  centralwidget->setObjectName("centralwidget");
  centralwidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  centralwidget->setSizeIncrement(1, 1);
  auto* gridLayout = new QGridLayout(centralwidget);
  gridLayout->setObjectName("gridLayout");
  splitter_2 = new QSplitter(Qt::Horizontal, centralwidget);
  splitter_2->setObjectName("splitter_2");
  tableView = ReportTable(splitter_2, "tableView");
  tableView->setMouseTracking(false);
  tableView_2 = ReportTable(splitter_2, "tableView_2");
  tableView_2->horizontalHeader()->setMinimumSectionSize(23);
  tableView_2->verticalHeader()->setMinimumSectionSize(30);
  splitter_2->addWidget(tableView);
  splitter_2->addWidget(tableView_2);
  gridLayout->addWidget(splitter_2, 0, 0);
  window->setCentralWidget(centralwidget);

  detailWidget = Dock(window, "detailWidget", 111, 116);
  auto* detailContents = new QWidget();
  auto* gridLayout_2 = new QGridLayout(detailContents);
  gridLayout_2->setObjectName("gridLayout_2");
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  detialEdit = DetailBrowser(detailContents, "detialEdit");
  gridLayout_2->addWidget(detialEdit, 0, 0);
  detailWidget->setWidget(detailContents);
  window->addDockWidget(Qt::RightDockWidgetArea, detailWidget);

  navigatorWidget = Dock(window, "navigatorWidget", 116, 216);
  auto* navContents = new QWidget();
  auto* verticalLayout_3 = new QVBoxLayout(navContents);
  verticalLayout_3->setObjectName("verticalLayout_3");
  auto* rangeEditLayout = new QHBoxLayout();
  rangeEditLayout->setObjectName("rangeEditLayout");
  enableRangeCheckBox = new QCheckBox(navContents);
  enableRangeCheckBox->setObjectName("enableRangeCheckBox");
  enableRangeCheckBox->setChecked(false);
  rangeStartEdit = new QLineEdit(navContents);
  rangeStartEdit->setObjectName("rangeStartEdit");
  rangeStartEdit->setEnabled(false);
  rangeEndEdit = new QLineEdit(navContents);
  rangeEndEdit->setObjectName("rangeEndEdit");
  rangeEndEdit->setEnabled(false);
  rangeEditLayout->addWidget(enableRangeCheckBox);
  rangeEditLayout->addWidget(rangeStartEdit);
  rangeEditLayout->addWidget(rangeEndEdit);
  verticalLayout_3->addLayout(rangeEditLayout);
  auto* horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName("horizontalLayout_2");
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setSizeConstraint(QLayout::SetMaximumSize);
  splitter = new QSplitter(Qt::Vertical, navContents);
  splitter->setObjectName("splitter");
  navTreeWidget = new QTreeWidget(splitter);
  navTreeWidget->setObjectName("navTreeWidget");
  navTreeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  navTreeWidget->setColumnCount(3);
  statTreeWidget = new QTreeWidget(splitter);
  statTreeWidget->setObjectName("statTreeWidget");
  statTreeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  statTreeWidget->setSortingEnabled(false);
  statTreeWidget->header()->setSortIndicatorShown(false);
  statTreeWidget->setColumnCount(3);
  horizontalLayout_2->addWidget(splitter);
  verticalLayout_3->addLayout(horizontalLayout_2);
  navigatorWidget->setWidget(navContents);
  window->addDockWidget(Qt::RightDockWidgetArea, navigatorWidget);

  waveWidget = Dock(window, "waveWidget", 158, 147);
  waveWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  waveWidget->setSizeIncrement(1, 1);
  waveWidget->setFeatures(waveWidget->features() | QDockWidget::DockWidgetClosable);
  auto* waveContents = new QWidget();
  auto* horizontalLayout = new QHBoxLayout(waveContents);
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  waveArea = new QWidget(waveContents);
  waveArea->setObjectName("waveArea");
  waveArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  waveArea->setContextMenuPolicy(Qt::NoContextMenu);
  auto* verticalLayout = new QVBoxLayout(waveArea);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  horizontalLayout->addWidget(waveArea);
  waveWidget->setWidget(waveContents);
  window->addDockWidget(Qt::BottomDockWidgetArea, waveWidget);

  toolBar = new QToolBar(window);
  toolBar->setObjectName("toolBar");
  toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  toolBar->setMaximumHeight(150);
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setAllowedAreas(Qt::TopToolBarArea);
  toolBar->setIconSize(QSize(30, 30));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  window->addToolBar(Qt::TopToolBarArea, toolBar);

  statusBar = new QStatusBar(window);
  statusBar->setObjectName("statusBar");
  window->setStatusBar(statusBar);

  filterWidget = Dock(window, "filterWidget", 214, 405);
  auto* filterContents = new QWidget();
  auto* verticalLayout_2 = new QVBoxLayout(filterContents);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setContentsMargins(0, 0, 0, 15);
  saFilterWidget = new QScrollArea(filterContents);
  saFilterWidget->setObjectName("saFilterWidget");
  saFilterWidget->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  saFilterWidget->setWidgetResizable(false);
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
  scrollAreaWidgetContents->resize(193, 383);
  saFilterWidget->setWidget(scrollAreaWidgetContents);
  verticalLayout_2->addWidget(saFilterWidget);
  auto* horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName("horizontalLayout_3");
  m_FilterClear = new QPushButton(filterContents);
  m_FilterClear->setObjectName("m_FilterClear");
  m_FilterApply = new QPushButton(filterContents);
  m_FilterApply->setObjectName("m_FilterApply");
  horizontalLayout_3->addWidget(m_FilterClear);
  horizontalLayout_3->addWidget(m_FilterApply);
  verticalLayout_2->addLayout(horizontalLayout_3);
  detailWidget2 = new QDockWidget(filterContents);
  detailWidget2->setObjectName("detailWidget2");
  detailWidget2->setMinimumSize(214, 230);
  detailWidget2->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                             QDockWidget::DockWidgetClosable);
  auto* detail2Contents = new QWidget();
  auto* gridLayout_4 = new QGridLayout(detail2Contents);
  gridLayout_4->setObjectName("gridLayout_4");
  mdiArea = new QMdiArea(detail2Contents);
  mdiArea->setObjectName("mdiArea");
  detailEdit2 = DetailBrowser(detail2Contents, "detailEdit2");
  gridLayout_4->addWidget(mdiArea, 0, 0);
  gridLayout_4->addWidget(detailEdit2, 1, 0);
  detailWidget2->setWidget(detail2Contents);
  verticalLayout_2->addWidget(detailWidget2);
  filterWidget->setWidget(filterContents);
  window->addDockWidget(Qt::LeftDockWidgetArea, filterWidget);

  QWidget::setTabOrder(detialEdit, navTreeWidget);
  QWidget::setTabOrder(navTreeWidget, tableView);
  QWidget::setTabOrder(tableView, statTreeWidget);
  QWidget::setTabOrder(statTreeWidget, saFilterWidget);
  QWidget::setTabOrder(saFilterWidget, m_FilterClear);
  QWidget::setTabOrder(m_FilterClear, m_FilterApply);

  retranslateUi(window);
}

void PASubWindowForm::retranslateUi(QMainWindow* window) {
  window->setWindowTitle(Tr("PA_Report"));
  detailWidget->setWindowTitle(Tr("Detail"));
  navigatorWidget->setWindowTitle(Tr("Navigator"));
  waveWidget->setWindowTitle(Tr("Waveform"));
  filterWidget->setWindowTitle(Tr("Hide Items"));
  detailWidget2->setWindowTitle(Tr("Detail"));
  toolBar->setWindowTitle(Tr("toolBar"));
  enableRangeCheckBox->setText(Tr("啟用範圍"));
  rangeStartEdit->setPlaceholderText(Tr("Start"));
  rangeEndEdit->setPlaceholderText(Tr("End"));
  navTreeWidget->setHeaderLabels({Tr("Description"), Tr("Txns"), Tr("Bytes")});
  statTreeWidget->setHeaderLabels({Tr("Statistics"), Tr("Txns"), Tr("Bytes")});
  m_FilterClear->setText(Tr("Clear"));
  m_FilterApply->setText(Tr("Apply"));
}
