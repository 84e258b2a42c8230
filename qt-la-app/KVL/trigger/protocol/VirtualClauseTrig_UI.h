#pragma once
// Base of every protocol trigger page. A page edits one trigger record
// through its protocol's clause model, shows the common state-machine
// editor (a column of state buttons with True, False and Trigger arrows,
// two counter states, two timers and the tabbed editors of the trigger
// objects) beside its own protocol controls, and turns the record into the
// device's command image. The capture controller talks to a page only
// through the virtual operations here, shown as a dialog or off-screen.
//
// Its parts by role: the page contract (VirtualClauseTrig_UI.cpp), the
// editor's buttons and their transfer to the model
// (VirtualClauseTrig_UIEditor.cpp), the object tabs and advanced panel
// (VirtualClauseTrig_UITabs.cpp) and the state diagram
// (VirtualClauseTrig_UIPaint.cpp).
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>
#include <cstdint>

#include "trigger/record/LaTrigRecord.h"

class ClauseAdvSetting;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QToolButton;
class TrigDecodeSource;
class cClauseObjBtn;
class cClauseTrig_Virtual;
class cZqClosableBtn;
class cZqTabCtrl;

class VirtualClauseTrig_UI : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kButtons = 12;
  static constexpr int kStateButtons = 10;
  enum ButtonType { TypeState = 0, TypeCounter = 2 };

  VirtualClauseTrig_UI(LaTrigRecord* record, QWidget* parent);
  ~VirtualClauseTrig_UI() override;

  virtual void SetHighRateMode(bool on) { m_highRate = on; }
  virtual void SetDecodeSource(const TrigDecodeSource* source) { m_decodeSource = source; }
  virtual int GetCmdLength() = 0;
  // New zero-filled image of GetCmdLength bytes, owned by the caller.
  virtual uint8_t* BuildCmd() = 0;
  virtual bool UpdateData(bool save) = 0;
  virtual void ResetRecord(LaTrigRecord* record, int option) = 0;
  virtual void InitRecordChannels(LaTrigRecord* record, const int* channels, int count) {
    Q_UNUSED(record);
    Q_UNUSED(channels);
    Q_UNUSED(count);
  }
  virtual void UpdateBitTiming(LaTrigRecord* record) = 0;
  virtual void ClearTrigger();
  virtual bool IsMappingPort() = 0;
  virtual QStringList MappingPortNames() = 0;
  virtual int MappingChBegin() = 0;
  virtual void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                                     const void* decoderSettings, int option) = 0;

  void StampRecordRate(bool loading, LaTrigRecord* record);
  QList<int> UsedChannels() const { return m_usedChannels; }
  void SetOkButton(cClauseTrig_Virtual* model, QAbstractButton* ok);
  bool HasDecoder(const QString& name) const;
  bool FetchDecoderSettings(const QString& name, unsigned char* out);
  // The common OK step: the editor's buttons into the state-button table,
  // then UpdateData(true).
  void SaveStateButtons();
  bool HighRateMode() const { return m_highRate; }
  LaTrigRecord* Record() const { return m_record; }
  cClauseTrig_Virtual* ClauseModel() const { return m_clause; }
  void SetObjectContext(void* context) { m_objectContext = context; }

  // The editor (VirtualClauseTrig_UIEditor.cpp).
  void SetupClauseUI(QWidget* stateArea, int maxEvents, QSize editorSize, int reserved, bool offerAndOr);
  bool UpdateStateData(bool save);
  void PaintStateDiagram(QPainter* painter);
  void CreateStateButton(int type, int state, int object);
  void AddObjectToButton(int type, int position, int object);
  int FindButtonOfState(int state) const;
  void RebuildStateButtons();
  void RefreshStateButtons();
  void RefreshObjectTabs();
  void ShowCurrentObjectEditor();
  void CreateAdvSettingButton();

  // What the editor shows, for tests and the pages.
  int ButtonsInUse() const { return m_btnCount; }
  cClauseObjBtn* ButtonAt(int position) const;
  int ButtonType(int position) const;
  int CurrentPosition() const { return m_current; }
  int SelectedPosition() const { return m_selected; }
  int EventsUsed() const { return m_eventsUsed; }
  int CountersUsed() const { return m_countersUsed; }
  QWidget* StateArea() const { return m_stateArea; }
  cZqClosableBtn* TriggerButton() const { return m_trigBtn; }
  QPushButton* AddStateButton() const { return m_addState; }
  QPushButton* AddCounterButton() const { return m_addCounter; }
  QPushButton* AdvSettingButton() const { return m_advBtn; }
  ClauseAdvSetting* AdvSettingPanel() const { return m_adv; }
  cZqTabCtrl* ObjectTabs() const { return m_tabs; }
  QGroupBox* ObjectGroup() const { return m_objGroup; }
  QToolButton* TabCornerButton() const { return m_cornerBtn; }
  QRadioButton* LogicAndButton() const { return m_rbAnd; }
  QRadioButton* LogicOrButton() const { return m_rbOr; }
  QAbstractButton* OkButton() const { return m_okButton; }
  // Left of the buttons that a False link upwards from a position runs.
  static int FalseLinkOffset(int position) { return 10 + 3 * position; }

 signals:
  void sig_CollectUIData(QObject* ui64Item);

 public slots:
  void on_BtnTouch(QWidget* pWidget);
  void on_BtnClicked(QWidget* pWidget);
  void on_BtnCrossClick(QWidget* pWidget);
  void OnBnClickedBnAddcnter();
  void OnBnClickedBnDelete();
  void OnBnClickedClear();
  void OnBnClickedBnAddstate();
  void OnBnClickedBnAddevent();
  void OnBnClickedTrigger();
  void onTabClickCloseEvent();
  void onBnClickedAndORCondition();
  void onBnClickedAdvSetting();
  void onAdvSettingUpdate(int iTimer1Cond, int iTimer2Cond, int iResetCond);
  void onEditValueErr(QObject* pEdit, bool fErr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The page's clause model; the base deletes it.
  void SetClauseModel(cClauseTrig_Virtual* model) { m_clause = model; }

  cClauseTrig_Virtual* m_clause = nullptr;
  QList<int> m_usedChannels;
  LaTrigRecord* m_record;
  bool m_highRate = false;
  const TrigDecodeSource* m_decodeSource = nullptr;
  QAbstractButton* m_okButton = nullptr;
  void* m_objectContext = nullptr;

 private:
  int PositionOf(const QWidget* button) const;
  void DeleteAt(int position);
  void ClearSelectionMark();
  void HideAllEditors(int below);
  QString ButtonText(int type, int state) const;
  void PaintStateMarks(QPainter* p);
  void DrawLegendItem(QPainter* p, int y, const QColor& colour, const QString& text);
  static void DrawArrowHead(QPainter* p, const QPointF& tip, const QPointF& from);
  void PaintFalseLink(QPainter* p, int from, int to);

  // Every pattern edit of every condition that has reported, with its
  // last verdict; a page may watch any number of them.
  QHash<QObject*, bool> m_watched;

  cClauseObjBtn* m_btns[kButtons] = {};
  int m_btnType[kButtons] = {};
  cZqClosableBtn* m_trigBtn = nullptr;
  QPushButton* m_addState = nullptr;
  QPushButton* m_addCounter = nullptr;
  QLabel* m_runLabel = nullptr;
  QRadioButton* m_rbAnd = nullptr;
  QRadioButton* m_rbOr = nullptr;
  QPushButton* m_advBtn = nullptr;
  ClauseAdvSetting* m_adv = nullptr;
  QGroupBox* m_objGroup = nullptr;
  cZqTabCtrl* m_tabs = nullptr;
  QToolButton* m_cornerBtn = nullptr;
  QWidget* m_stateArea = nullptr;
  QSize m_editorSize;

  int m_btnCount = 0;
  int m_eventsUsed = 0;
  int m_countersUsed = 0;
  int m_objInUse = 0;
  int m_stateInUse = 0;
  int m_maxEvents = 8;
  int m_selected = -1;
  int m_hover = -1;
  bool m_trigHover = false;
  int m_current = -1;
  bool m_loading = true;
  bool m_advCreated = false;
  bool m_advExpanded = false;
  QPoint m_trigReleasePos;
};
