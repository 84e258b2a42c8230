#pragma once
// The editor of one DP AUX condition: direction, request command or reply
// kind, DPCD address (listed for the chosen DP or eDP version, or typed),
// length and up to sixteen data bytes of hex digits and X, turned into the
// condition's 20-byte value and mask pattern.
#include <QList>
#include <QWidget>

#include "trigger/widgets/cEditValueChecker.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class DP_AUX_TrigObj;

class DP_AUX_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kEdits = 20;
  static constexpr int kShownEdits = 16;

  DP_AUX_TrigObjWidget(DP_AUX_TrigObj* condition, QWidget* parent);
  ~DP_AUX_TrigObjWidget() override;

  void SaveToObject();
  void LoadFromObject();
  void ResetEditor();
  void SetDpVersion(int index);
  void SelectAddress(uint32_t address);
  void EnableDataEdits(bool on);
  int VersionIndex() const { return m_version; }
  // The DPCD map entry behind address item k (k >= 1), or -1.
  int EntryOfItem(int item) const;

  // A data edit's byte: value and mask of its text.
  static void EditByte(const QString& text, uint8_t* value, uint8_t* mask);
  static QString ByteText(uint8_t value, uint8_t mask);
  static QString NormalisedText(const QString& text);

  QComboBox* cbTxRx;
  QLabel* lbCmd;
  QComboBox* cbCmd;
  QLineEdit* editCmd;
  QLabel* lbAddrB;
  QComboBox* cbAddr;
  QLineEdit* editAddr;
  QLabel* lbAddr;
  QLabel* lbLenB;
  QComboBox* cbLen;
  QLabel* lbLen;
  QLineEdit* editLen;
  QLabel* lbDataB;
  QComboBox* cbDataSize;
  QLabel* lbDSize;
  QCheckBox* cbCustome;
  QFrame* line;
  QWidget* dataGrid;
  QLineEdit* edits[kEdits];

 public slots:
  void on_cbCustome_clicked(bool checked);
  void on_edit_textChanged(const QString& text);
  void on_cbDataSize_currentIndexChanged(int index);
  void on_cbCmd_currentIndexChanged(int index);
  void on_cbLen_currentIndexChanged(int index);
  void on_cbAddr_currentIndexChanged(int index);
  void on_cbTxRx_currentIndexChanged(int index);

 private:
  bool IsReply() const;
  bool IsCustomAddress() const;
  bool CurrentAddress(uint32_t* address) const;
  void FillAddressList();
  void FillDataSizes(int last, int current);
  void EnableEdits(int count);

  DP_AUX_TrigObj* m_condition;
  cEditValueChecker m_checker;
  QList<int> m_entries;
  int m_version = 0;
};
