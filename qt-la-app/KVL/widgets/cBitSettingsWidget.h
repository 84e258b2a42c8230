#pragma once

#include <QLineF>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class cGridLabel;

// Composes a bit layout by drag and drop: named sources, each a row of bit
// cells ("Page": P7 .. P0), above a destination grid of rows x columns
// ("Row 1st cycle" x "I/O 0" ..). Bits are dragged from their source into
// grid cells, between cells (a swap when the target is taken) and out again;
// a bit sits either at home or in exactly one cell. The owner reads one code
// per grid cell, source index << 16 | position in the source row, -1 empty.
class cBitSettingsWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxSources = 8;
  static const char* const kSourceMime;  // "FromBitSrcMakesure": a source cell's code
  static const char* const kGridMime;    // "FromBitDestMakesure": an occupied grid index

  explicit cBitSettingsWidget(QWidget* parent = nullptr);

  void SetTitleText(const QString& text);
  int AddSource(const QString& name, const QString& prefix, int bitCount);
  bool RemoveSource(int index);
  bool SetColumnHeaders(const QString& prefix, int count, int start, bool ascending);
  bool SetRowHeaders(int count, int set, int start);
  void Relayout();
  void SetBitMapping(const int* codes);
  bool GetBitMapping(int* codes, int n) const;
  QString SourceName(int i) const;
  int SourceBitCount(int i) const;
  void ResetCells();

  int SourceCount() const { return m_sources.size(); }
  int GridCellCount() const { return m_grid.size(); }
  int NextFreeCell() const { return m_nextFreeCell; }
  // Where grid cell index lies (empty rectangle beyond the grid).
  QRect GridCellRect(int index) const;
  cGridLabel* SourceCell(int source, int position) const;
  QPushButton* DeleteButton(int source) const;
  QPushButton* AddButton() const { return m_AddSrcBtn; }
  QStringList ColumnHeaderTexts() const { return m_columnTexts; }
  QStringList RowHeaderTexts() const { return m_rowTexts; }

 public slots:
  void on_m_AddSrcBtn_clicked();
  void on_DelBtnClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Source {
    QLabel* nameLabel;
    QString name;
    QString prefix;
    int bitCount;
  };

  void RetranslateUi();
  void Measure(const QString& text);
  int GridIndexAt(const QPoint& pos) const;
  cGridLabel* CellOfCode(int code) const;
  void Place(int index, cGridLabel* cell);
  void Remove(int index);
  void FindNextFreeCell();
  void StartDrag(cGridLabel* cell, const char* format, int value);

  QLabel* m_txtSrc;
  QLabel* m_txtMapping;
  QPushButton* m_AddSrcBtn;

  QVector<Source> m_sources;
  QVector<QVector<cGridLabel*>> m_cells;
  QVector<QVector<QLineF>> m_separators;
  QVector<QPushButton*> m_deleteButtons;
  QVector<QRect> m_sourceFrames;

  QStringList m_columnTexts;
  QStringList m_rowTexts;
  int ColumnCount = 0;
  int GridRowCount = 0;
  QVector<cGridLabel*> m_grid;

  int CellWidth = -1;
  int CellHeight = -1;
  int ColumnPitch = 3;
  int RowPitch = 3;
  int RowHeaderWidth = 0;
  int ColumnHeaderHeight = 0;
  QRect m_gridFrame;
  QLineF m_columnHeaderLine;
  QLineF m_rowHeaderLine;
  QVector<QRect> m_columnRects;
  QVector<QRect> m_rowRects;
  QVector<QLineF> m_verticalLines;
  QVector<QLineF> m_horizontalLines;
  int m_nextFreeCell = -1;
  QString m_nameCaption;
  QString m_bitCountCaption;
};
