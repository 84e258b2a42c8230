#pragma once
// One 10BASE-T1S frame condition edited outside any clause trigger, for
// the protocol analyzer's 10BASE-T1S settings: the caller passes the
// 52-byte condition block and the 128-byte per-condition area (record
// bytes 112 to 239) of condition 0 and reads both back after OK.
#include <QDialog>
#include <QHash>
#include <memory>

#include "trigger/xbaset1s/XBaseT1SLayout.h"

class QFrame;
class QPushButton;
class XBaseT1S_TrigObj;

class XBaseT1S_SingleTrigDlg : public QDialog {
  Q_OBJECT
 public:
  XBaseT1S_SingleTrigDlg(const XBaseT1SCondBlock* block, const XBaseT1SCondExt* ext, QWidget* parent);
  ~XBaseT1S_SingleTrigDlg() override;

  XBaseT1S_TrigObj* Condition() const { return m_condition.get(); }

  XBaseT1SCondBlock resultBlock = {};
  XBaseT1SCondExt resultExt = {};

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

  std::unique_ptr<XBaseT1S_TrigObj> m_condition;
  QHash<QObject*, bool> m_errors;
};
