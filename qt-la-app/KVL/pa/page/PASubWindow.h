#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>

#include "pa/framework/PAProtocolDescriptor.h"
#include "pages/VirtualSubWindow.h"

class PAProtocolContext;
class PAProtocolSettingStore;
class QAction;
class QIntValidator;
class QLabel;
class QMainWindow;
class QProgressBar;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolButton;
class cRecordList;
struct PASubWindowForm;

// The protocol-analyzer page (kind 2, or 3 for a ziziderov page): one or
// two report tables side by side with the Detail, Navigator, Waveform and
// Hide Items docks, a tool bar, a status bar and the result windows
// (search, trigger, statistics and bookmark lists). It owns the page's
// protocol context and the settings store built from the options the
// connected analyzer offers. The page's records are stored in and loaded
// from its page-file body.
class PASubWindow : public VirtualSubWindow {
  Q_OBJECT
 public:
  static constexpr int kResultKinds = 4;

  // table: the protocol table the page selects from (tests pass their own).
  explicit PASubWindow(QWidget* parent, int kind = KindPa,
                       const PAProtocolDescriptor* table = PAProtocolTable);
  ~PASubWindow() override;

  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* forceStop) override;
  bool SaveSettingsToStream(zQDataStream* stream) override;
  bool LoadFromStream(zQDataStream* stream, int mode) override;
  QString IconPath() const override;
  // Builds the settings store from the device's options and selects the
  // page's protocol; false when that protocol was not among the options.
  bool InitPage() override;
  // "Protocol Analyzer-<file name>", with "*" while changed.
  QString WindowTitle() const override;
  bool EndFileLoad() override;
  // Refused with the model's reason when IsPaSupported is false.
  bool CheckPageSupported(QString* title, QString* text) override;
  bool InitProtocolBus(bool fromFile) override;
  void BreakBackgroundThread() override;
  // The longer of the two record lists.
  int SaveRangeRecordCount() const override;
  void ReapplyFilterSettings() override;

  // paGetInfo item 1 of the page's first slot is positive.
  bool IsPaSupported();
  // Binds the context to the protocol and sets the table count and the
  // single-table mode from its views; false (nothing changed) for an id
  // the table does not know.
  bool SelectProtocol(PAProtocolContext* context, int protocolId);
  // SelectProtocol of the page's own context and protocol id.
  bool SelectContextProtocol();
  // Lets the user pick one of the device's options; false when cancelled.
  bool RunProtocolPicker();
  bool ApplyDefaultParameters();
  bool StoreStatItems();
  bool LoadStatItems();

  // Waveform mode the tool bar gets for a firmware id: 2 for the
  // serial-memory and video firmwares, 1 for the secondary eMMC/SD ones.
  static int FirmwareWaveformMode(uint id, bool secondary);

  // Row counts of the two record lists (the range of a Save As).
  int MainRecordCount() const;
  int SecondRecordCount() const;
  void AddRecord(int list, const QStringList& cells);

  // Result windows.
  static QString ResultWindowTitle(int kind);
  cRecordList* CreateResultWindow(int kind, QTableView* view = nullptr);
  void ShowResultWindows(int kind, bool show);
  void RetitleResultWindows();
  void RebuildResultWindows();
  const QList<cRecordList*>& ResultWindows(int kind) const { return resultWindows_[kind]; }

  PASubWindowForm* Form() const { return ui_; }
  QMainWindow* Frame() const { return frame_; }
  PAProtocolContext* Context() const { return context_; }
  PAProtocolSettingStore* SettingStore() const { return store_; }
  int TableCount() const { return tableCount_; }
  bool IsSingleTable() const { return singleTable_; }
  int OperatingMode() const { return operatingMode_; }
  int WaveformMode() const { return waveformMode_; }
  QString TableLabel(int table) const { return tableLabel_[table & 1]; }
  QList<QAction*> ContextActions(int table) const;

  QByteArray ProtocolContext;
  // Device model name of the last connection through the device list.
  QString DeviceName;

 signals:
  void sig_TableView_Show(int);
  void sig_ChangeWindowMenu(QStringList);

 public slots:
  void SetModel();
  void SetFWID(uint dwID, bool fSecondary);
  void SetFWID(uint dwID);
  void onConnectDevice();
  void onProtocolSetting();
  void onTableView_Show(int iMode);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateStatusWidgets();
  void CreateContextActions();
  void RetranslateContextActions();
  void SetupToolBar();
  void RetranslateToolBar();
  void PrepareResultWindows();
  void FreeResultWindows();
  void RefreshResultWindowVisibility();
  void ApplyRangeControls();
  bool WriteBody(zQDataStream* stream, bool withRecords, int first, int last);
  void RefreshView();
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();

  PASubWindowForm* ui_;
  QMainWindow* frame_;
  PAProtocolContext* context_;
  PAProtocolSettingStore* store_ = nullptr;
  QAction* connectAction_ = nullptr;
  QAction* protocolAction_ = nullptr;
  QStandardItemModel* model_;

  QLabel* packetLabel_ = nullptr;
  QLabel* connectionLabel_ = nullptr;
  QLabel* protocolLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QProgressBar* bufferingBar_ = nullptr;
  QProgressBar* deviceBar_ = nullptr;
  QLabel* deviceLabel_ = nullptr;
  QProgressBar* hideItemsBar_ = nullptr;

  QAction* copyAction_[2] = {};
  QAction* separator_[2] = {};
  QList<QAction*> bookmarkActions_[2];
  QList<cRecordList*> resultWindows_[kResultKinds];
  QString tableLabel_[2] = {QStringLiteral(" "), QString()};

  QIntValidator* rangeValidator_[2] = {};
  QTimer* rangeTimer_ = nullptr;
  QToolButton* navSaveButton_ = nullptr;

  int tableCount_ = 1;
  bool singleTable_ = true;
  int operatingMode_ = 0;
  int waveformMode_ = 0;

  mutable QMutex dataLock_;
  QList<QStringList> records_[2];
  bool loaded_ = false;
};
