#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;
class QWidgetAction;

// The chooser with which the user adds a protocol decoder, embedded as the
// content of a menu. Two modes, shared by every picker and kept in
// "ProtocolPickerExpand": the search mode (a search field over the list,
// the recently used protocols on top, the most recent one chosen by Enter)
// and the expanded mode (every name in letter-headed columns). Typing keeps
// the names that contain the text, those it starts first; Up and Down move
// between names, Return or a click chooses one. Choosing emits
// sig_ProtocolSelected; the menu's owner adds the decoder and records the
// name with AddRecentProtocol.
class ProtocolPickerWidget : public QWidget {
  Q_OBJECT

 public:
  // Item data role of a protocol row's name; header and info rows have none.
  static constexpr int kNameRole = Qt::UserRole + 1;
  static constexpr int kMaxRecentShown = 10;

  explicit ProtocolPickerWidget(const QStringList& protocols, QWidget* parent = nullptr);
  ~ProtocolPickerWidget() override;

  QLineEdit* SearchField() const { return m_pSearch; }
  QListWidget* List() const { return m_pList; }
  QToolButton* ModeButton() const { return m_pModeButton; }
  QLabel* CategoryLabel() const { return m_pCategoryLabel; }
  bool IsExpanded() const { return m_bExpanded; }
  int RowHeight() const { return m_iRowHeight; }
  // The current row's name; empty when the current row is no protocol.
  QString CurrentProtocol() const;

  // Where the picker finds the trademark categories of protocol names and
  // the legend of a set of them (the protocol-analyzer side knows both).
  static void SetCategorySource(std::function<int(const QString&)> match, std::function<QString(int)> text);
  // Forgets the mode and recent list read from the settings, so that the
  // next use reads them again (another document folder).
  static void ForgetStoredState();

 signals:
  void sig_ProtocolSelected(QString strName);

 public slots:
  void onFilterChanged(const QString& text);
  void onItemClicked(QListWidgetItem* item);
  void onAdjustMenuPos();
  void onToggleMode();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend ProtocolPickerWidget* ShowProtocolPicker(QMenu* menu, QStringList protocols);

  void ApplyPickerMode();
  int PickerColumnWidth() const;
  void PopulatePicker(const QString& filter);
  void FillPickerItems(const QString& filter);
  void AddProtocolRow(const QString& name);
  void AddHeaderRow(const QString& text);
  void AddInfoRow(const QString& text);
  void SelectFirstProtocol();
  void SelectProtocolRow(const QString& name);
  void MoveCurrentProtocol(int step);
  void ActivateCurrentProtocol();
  void RefreshMenuSize(QMenu* menu);

  QStringList m_Protocols;
  QLineEdit* m_pSearch = nullptr;
  QListWidget* m_pList = nullptr;
  QToolButton* m_pModeButton = nullptr;
  QLabel* m_pCategoryLabel = nullptr;
  QWidgetAction* m_pAction = nullptr;
  QString m_DefaultProtocol;
  int m_iRowHeight = 0;
  int m_iExtraReserve = 0;
  bool m_bExpanded = false;
  QString m_LastFilter;
  int m_iLastFillVersion = -1;
  bool m_bLastFillExpanded = false;
  int m_iRowsPerColumn = 0;
  int m_iRowsOverride = 0;
  bool m_bShrunk = false;
};

// Puts a picker for the protocols into the menu (as a widget action) and
// returns it; null without a menu. The caller connects sig_ProtocolSelected.
ProtocolPickerWidget* ShowProtocolPicker(QMenu* menu, QStringList protocols);

// Records a chosen protocol: first in the "ProtocolDecode" list, an entry
// differing only in letter case replaced. Empty names are ignored.
void AddRecentProtocol(const QString& name);
// The first recent protocol among protocols (exact case), or empty.
QString FirstRecentProtocol(const QStringList& protocols);
// Up to ten recent protocols among protocols, sorted ignoring case.
QStringList RecentProtocolsInList(const QStringList& protocols);
