#pragma once
// A button of the clause editor: a state, a counter state or a timer. It
// holds up to ten trigger objects, the state it shows, its False link and
// its marks, and reports the mouse entering it, a click and a click in its
// close strip. It is painted by hand and knows nothing of the clause model.
#include <QPoint>
#include <QPushButton>

class cClauseObjBtn : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kSlots = 10;
  static constexpr int kCloseStrip = 14;

  explicit cClauseObjBtn(QWidget* parent = nullptr);

  bool AddObject(int object);
  bool RemoveObject(int slot);
  int ObjectAt(int slot) const { return slot >= 0 && slot < kSlots ? m_objects[slot] : -1; }
  void SetObject(int slot, int object) {
    if (slot >= 0 && slot < kSlots) m_objects[slot] = object;
  }
  int ObjectCount() const;
  int ObjectMask() const;

  int StateNumber() const { return m_state; }
  void SetStateNumber(int state) { m_state = state; }
  int AndFlag() const { return m_and; }
  void SetAndFlag(int on) { m_and = on; }
  // Timer 1 code in bits 0-7, timer 2 code in bits 8-15.
  void SetTimerCodes(int value);
  int Timer1Code() const { return m_timer1; }
  int Timer2Code() const { return m_timer2; }
  void Clear();
  // -1 outside; 0 left of the close strip; 1 / 2 upper / lower half of it.
  int HitTest(const QPoint& point) const;

  int link = -1;
  bool inUse = false;
  bool selected = false;
  bool current = false;
  bool triggerFlag = false;
  bool hovered = false;
  int closable = 1;

 signals:
  void sig_Touched(QWidget* button);
  void sig_Clicked(QWidget* button);
  void sig_CloseClicked(QWidget* button);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_state = -1;
  int m_objects[kSlots];
  int m_timer1 = 0;
  int m_timer2 = 0;
  int m_and = 0;
  QPoint m_pressPos;
};
