#pragma once
// One I3C condition edited outside any clause trigger, for the protocol
// analyzer's I3C and MCTP settings: the caller passes the 18-byte
// condition block and the 128-byte per-condition area (record bytes 112 to
// 239) of condition 0 and reads both back after OK.
#include <QDialog>
#include <QHash>
#include <cstdint>
#include <memory>

class QFrame;
class QPushButton;
class I3C_TrigObj;

class I3C_SingleTrigDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBlockSize = 18;
  static constexpr int kExtSize = 128;

  I3C_SingleTrigDlg(const uint8_t* block, const uint8_t* ext, QWidget* parent);
  ~I3C_SingleTrigDlg() override;

  I3C_TrigObj* Condition() const { return m_condition.get(); }

  uint8_t condBlock[kBlockSize] = {};
  uint8_t condExt[kExtSize] = {};

  QFrame* frame;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();

 private:
  void onEditValueErr(QObject* edit, bool error);

  std::unique_ptr<I3C_TrigObj> m_condition;
  QHash<QObject*, bool> m_errors;
};
