#pragma once
// The editor of the logic analyzer's state-machine ("Parallel Clause")
// trigger: up to 16 states of branches and conditions, the four
// timer/counter resources, what is left of the hardware's comparator slots,
// condition terms and states at the sample rate, warnings, the built-in
// samples and the user's saved triggers. It hands out and takes back the
// stored trigger (ClauseSettingData) and compiles it into the program.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

#include "trigger/record/ChannelEventAllocator.h"
#include "trigger/record/ClauseLabel.h"
#include "trigger/record/ClauseRateEntry.h"
#include "trigger/record/ClauseTrigImage.h"
#include "trigger/statemachine/ClauseDialogServices.h"

class ClauseState;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class QAction;

class ClauseSettingDlg : public QDialog, public ClauseDialogServices {
  Q_OBJECT
 public:
  // counterOnly: an external (state) clock, where the resources can only count.
  ClauseSettingDlg(const QVector<ClauseLabel>& labels, uint64_t sampleRate, int channelCount, bool highRate,
                   bool counterOnly, QWidget* parent = nullptr);
  ~ClauseSettingDlg() override;

  // The stored trigger; null without an out pointer. Caller frees with delete[].
  uint8_t* SerializeClause(uint32_t* size) const;
  QByteArray SerializeClause() const;
  bool LoadClauseData(const uint8_t* data, int size, bool append);
  bool CompileImage(const uint8_t* data, uint32_t size, ClauseTrigImage* image, uint64_t sampleRate);

  void AddState();
  void AddStateAt(int position);
  void RemoveState(int position);
  void MoveState(int from, int to);
  void RefreshStateControls();
  void UpdateStatus();
  void CheckTimerCounterValues();
  void RenameUserSetting(int row, const QString& description);
  void DeleteUserSetting(int row);
  bool SaveUserSetting(const QString& description);
  // 0 overwrite, 1 append, -1 cancelled.
  virtual int AskLoadMode();

  const QList<ClauseState*>& States() const { return states; }
  const ClauseRateEntry& RateEntry() const { return rateEntry; }
  QString UserFilePath() const;
  const QList<QByteArray>& SampleData() const { return sampleData; }
  const QStringList& UserDescriptions() const { return userDescriptions; }

  // ClauseDialogServices
  int StateCount() const override { return states.size(); }
  uint64_t SampleRate() const override { return sampleRate; }
  bool IsTimer(int resource) const override;
  bool CursorTable(ClauseCursorTable* out) const override;
  bool GetCursorValues(int cursor, QList<ClauseConditionRecord>* out) const override;
  void SetClipboard(const ClauseBranchRecord& branch,
                    const QList<ClauseConditionRecord>& conditions) override;
  bool GetClipboard(ClauseBranchRecord* branch, QList<ClauseConditionRecord>* conditions) const override;

  QListWidget* lwSample;
  QTableView* tvUserSave;
  QPushButton* bnSaveTrigger;
  QScrollArea* saClauseSetting;
  QLabel* lbState;
  QLabel* lbCondRsc;
  QLabel* lbEventResource;
  QLabel* lbEvPod[4];
  QGroupBox* gbTimerCnter[4];
  QRadioButton* raWorkAsTimer[4];
  QRadioButton* raWorkAsCounter[4];
  QComboBox* cbTimerCondition[4];
  QSpinBox* spCounterVal[4];
  QDoubleSpinBox* spTimerVal[4];
  QComboBox* cbTimerUnit[4];
  QPushButton* bnAddState;
  QLabel* lbStateNumWarning;
  QLabel* lbTimerUnavailable;
  QLabel* lbOccurPresentUnavailable;
  QLabel* lbInvalidChannel;
  QLabel* lbNoTrigWarning;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 signals:
  void sig_TimerCounterChanged();
  void sig_StateNumberChanged();

 public slots:
  void on_bnAddState_clicked();
  void on_AddStateMenuAboutToShow();
  void on_InsertMenuAboutToShow();
  void on_AddStateMenuTriggered(QAction* action);
  void on_DeleteState();
  void on_MoveStateUp();
  void on_MoveStateDown();
  void on_bnOK_clicked();
  void on_TimerCounterSelChanged();
  void on_lwSample_doubleClicked(int row);
  void on_bnUserSettingCtrlClicked();
  void on_bnSaveTrigger_clicked();
  void on_tvUserSave_doubleClicked(int row);
  void on_ScrollAreaScrollRangeChanged(int min, int max);

 protected:
  bool event(QEvent* e) override;

 private:
  void BuildForm();
  void LoadSamples();
  void LoadUserSettings();
  void RebuildUserTable();
  void UpdateResourceWidgets();
  void RenumberStates();
  void CollectRecords(QList<ClauseStateRecord>* s, QList<ClauseBranchRecord>* b,
                      QList<ClauseConditionRecord>* c) const;
  void LoadEntry(const QByteArray& data);

  // First member: the comparator allocator, built on the view's labels.
  ChannelEventAllocator allocator;
  ClauseRateEntry rateEntry;
  int channelCount;
  bool counterOnly;
  bool highRate;
  uint64_t sampleRate;
  QList<ClauseState*> states;
  QList<QFrame*> separators;
  QVBoxLayout* stateColumn = nullptr;
  QStringList labelNames;
  QList<int> labelBits;
  QList<QByteArray> sampleData;
  QStringList userDescriptions;
  QList<QByteArray> userData;
  QStandardItemModel* userModel = nullptr;
  bool clipboardFilled = false;
  ClauseBranchRecord clipboardBranch;
  QList<ClauseConditionRecord> clipboardConditions;
  QMenu* addStateMenu = nullptr;
  QMenu* insertMenu = nullptr;
  bool suppress = false;
  bool scrollToBottom = false;
};
