#pragma once

#include "device/DeviceModelInfo.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class MultiDevHwCtrlThread;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QTimer;

// The choice a new LA page offers when several analyzers are attached: one
// device, or two stacked analyzers whose MCX cables the dialog checks every
// 800 ms through its hardware thread. Also the unattended cabling check of
// pages opened by remote command.
class cMultiDevDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxDevices = 8;
  static constexpr int kCheckIntervalMs = 800;

  cMultiDevDlg(int deviceCount, const DeviceModelInfo* devices, bool stackAllowed, QWidget* parent = nullptr);
  ~cMultiDevDlg() override;

  int exec() override;
  // Positions in the device list: the checked row in single device mode, the
  // stack order in stack mode.
  QList<int> GetSelectedDevices();
  // 0 connected in that order, 1 not (text set), 2 no check possible.
  int CheckStackConnection(const QStringList& serials, int timeoutMs, QString* error);
  void StopHwThread();
  void UpdateModeWidgets();

  QStringList StackOrder() const { return m_StackOrder; }
  bool ConnectionOk() const { return m_fConnectionOk; }
  int SelectedCount() const { return m_iSelectedCount; }
  MultiDevHwCtrlThread* HwThread() const { return m_pHwThread; }

  // The form, by the names the tests and the translations use.
  QTableView* m_DevListview = nullptr;
  QTableView* m_DevListview_Stack = nullptr;
  QLabel* lbImageSingle = nullptr;
  QLabel* lbImageStack = nullptr;
  QLabel* lbStackWarning = nullptr;
  QLabel* lbStackConnection = nullptr;
  QRadioButton* raStack = nullptr;
  QRadioButton* raSingle = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void on_okButton_clicked();
  void on_CancelButton_clicked();
  void on_ConnectionModeRaClicked();
  void on_ListViewClicked(const QModelIndex& index);
  void on_ChkTimer();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RetranslateUi();
  void RefreshStackRows();
  void UpdateMixedModelWarning();
  void UpdateOkButton();
  bool IsStackable(int position) const;
  void DrawStackPicture(bool anyValid, int failingPair, int clockState, int triggerState,
                        const QList<int>& selection);

  QGridLayout* gridLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QStandardItemModel* m_DevModel = nullptr;
  QStandardItemModel* m_StackModel = nullptr;
  int m_iDevCount = 0;
  int m_iSelectedCount = 0;
  QStringList m_StackOrder;
  QStringList m_SerialNumbers;
  QString m_DeviceNames[kMaxDevices];
  QTimer* m_pChkTimer = nullptr;
  MultiDevHwCtrlThread* m_pHwThread = nullptr;
  bool m_fBlink = false;
  bool m_fConnectionOk = false;
  QVector<DeviceModelInfo> m_Devices;
  // Device position of each watched analyzer of the thread.
  QList<int> m_ThreadPositions;
};

// The index of the first used entry of an 8-entry device table; -1 when none.
int FirstSelectedDevice(const int entries[8]);
// "Device_Stack_Order" of the user settings: the serials of the last stack.
void LoadStackOrder(QStringList* out);
void SaveStackOrder(const QStringList& serials);
