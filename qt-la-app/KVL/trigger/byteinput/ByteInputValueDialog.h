#pragma once
// Edits or shows a packet header as a grid of bit fields, one line per 32
// bits: each field a small edit as wide as its bits, its name above it, the
// byte offset of each line at the left and the bit numbers along the top.
// Values may hold don't-care bits and are exchanged as value and mask
// bytes laid out as the packet is on the wire. Editable (modal, "Default",
// "OK", "Cancel") or read-only (a detail view, no buttons, no menus).
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "trigger/byteinput/ByteInputField.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QScrollArea;
class cInputEdit;

class ByteInputValueDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 26;
  static constexpr int kMaxBytes = kMaxLines * 4;

  ByteInputValueDialog(bool readOnly, QWidget* parent = nullptr);
  ~ByteInputValueDialog() override;

  void SetCaption(const QString& title, const ByteInputField* fields);
  void SetValues(const uint8_t* values, const uint8_t* masks, int count);
  bool GetValues(uint8_t* values, uint8_t* masks, int count, int* used) const;

  // For tests and callers that look at the grid.
  int EditCount() const { return m_pieces.size(); }
  cInputEdit* EditAt(int i) const;
  QLabel* LabelOf(int i) const;
  QMenu* ValueMenu() const { return m_menu; }
  int CurrentEdit() const { return m_current; }

 public slots:
  void on_InputMenuSelected(QAction* action);
  void on_EditSetFocus();
  void on_EditKillFocus() {}
  void on_bnDefault_clicked();
  void on_bnOK_clicked() { accept(); }
  void on_bnCancel_clicked() { reject(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Piece {
    const ByteInputField* field;
    int startBit;
    int bits;
    cInputEdit* edit;
    QLabel* label;  // own label or null
  };
  void Build();
  void LayOut();
  void ShowDefault(Piece& piece);
  static int RadixOf(const ByteInputField* field);
  static QString Format(const char* characters, int bits, int radix);

  bool m_readOnly;
  const ByteInputField* m_fields = nullptr;
  QList<Piece> m_pieces;
  QList<QLabel*> m_labels;
  QList<QLabel*> m_rowHeaders;
  QList<QLabel*> m_bitHeaders;
  QScrollArea* m_scroll;
  QWidget* m_content;
  QMenu* m_menu;
  int m_current = -1;
  bool m_built = false;
  int m_usedLines = 0;
  QPushButton* m_bnDefault = nullptr;
  QPushButton* m_bnOK = nullptr;
  QPushButton* m_bnCancel = nullptr;
};
