#pragma once

class QCheckBox;
class QDockWidget;
class QLineEdit;
class QMainWindow;
class QMdiArea;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTableView;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QWidget;

// The widgets of a protocol-analyzer page: two report tables side by side,
// the Detail, Navigator, Waveform and Hide Items docks, the tool bar and the
// status bar, laid out in the page's main window. Texts are set by
// retranslateUi, again on every language change.
struct PASubWindowForm {
  QWidget* centralwidget = nullptr;
  QSplitter* splitter_2 = nullptr;
  QTableView* tableView = nullptr;
  QTableView* tableView_2 = nullptr;
  QDockWidget* detailWidget = nullptr;
  QTextBrowser* detialEdit = nullptr;
  QDockWidget* navigatorWidget = nullptr;
  QCheckBox* enableRangeCheckBox = nullptr;
  QLineEdit* rangeStartEdit = nullptr;
  QLineEdit* rangeEndEdit = nullptr;
  QSplitter* splitter = nullptr;
  QTreeWidget* navTreeWidget = nullptr;
  QTreeWidget* statTreeWidget = nullptr;
  QDockWidget* waveWidget = nullptr;
  QWidget* waveArea = nullptr;
  QToolBar* toolBar = nullptr;
  QStatusBar* statusBar = nullptr;
  QDockWidget* filterWidget = nullptr;
  QScrollArea* saFilterWidget = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QPushButton* m_FilterClear = nullptr;
  QPushButton* m_FilterApply = nullptr;
  QDockWidget* detailWidget2 = nullptr;
  QMdiArea* mdiArea = nullptr;
  QTextBrowser* detailEdit2 = nullptr;

  void setupUi(QMainWindow* window);
  void retranslateUi(QMainWindow* window);
};
