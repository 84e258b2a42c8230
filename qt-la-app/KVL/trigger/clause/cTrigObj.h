#pragma once
// One trigger object of a clause model: a protocol condition (objects 0 to
// 7), a counter (8, 9) or a timer (10, 11). It converts itself to and from
// the record and owns the editor widget the clause editor shows for it.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QRect;
class QTabWidget;
struct LaTrigRecord;

class cTrigObj : public QObject {
  Q_OBJECT
 public:
  enum Kind { KindProtocol = 0, KindCounter = 2, KindTimer = 3 };

  cTrigObj(int ownerState, int index, int kind);
  ~cTrigObj() override;

  virtual bool ConvertObj(bool encode, LaTrigRecord* record) = 0;
  virtual void ShowEditor(const QRect& rect, QTabWidget* tabs) = 0;
  virtual void HideEditor() = 0;
  virtual void ResetValue() = 0;
  virtual void UpdateEditor() = 0;

  int index() const { return m_index; }
  int ownerState() const { return m_ownerState; }
  void setOwnerState(int state) { m_ownerState = state; }
  int kind() const { return m_kind; }
  bool enabled() const { return m_enabled != 0; }
  void setEnabled(bool on) { m_enabled = on ? 1 : 0; }
  bool shown() const { return m_shown != 0; }
  QWidget* editor() const { return m_editor; }
  void* context() const { return m_context; }
  void setContext(void* context) { m_context = context; }

 signals:
  void sig_EditValueErr(QObject* source, bool error);

 public slots:
  void on_EditValueErr(QObject* source, bool error) { emit sig_EditValueErr(source, error); }

 protected:
  void setEditor(QWidget* editor) { m_editor = editor; }
  void setShown(bool on) { m_shown = on ? 1 : 0; }

 private:
  int m_index;
  int m_ownerState;
  QPointer<QWidget> m_editor;
  uint8_t m_enabled = 0;
  uint8_t m_shown = 0;
  int m_kind;
  void* m_context = nullptr;
};
