#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;

// The chooser with which the user adds a protocol decoder: a search field
// over the list of the installed decoders' names, embedded as the content
// of a menu. Typing keeps the names that contain the text (those it starts
// first); Up and Down move between names, Return or a click chooses one.
// Choosing emits sig_ProtocolSelected; the menu's owner adds the decoder.
class ProtocolPickerWidget : public QWidget {
  Q_OBJECT

 public:
  // Item data role of a protocol row's name; header and info rows have none.
  static constexpr int kNameRole = Qt::UserRole + 1;

  explicit ProtocolPickerWidget(const QStringList& protocols, QWidget* parent = nullptr);

  QLineEdit* SearchField() const { return m_pSearch; }
  QListWidget* List() const { return m_pList; }
  // The chosen-by-Return row's name; empty when the current row is no protocol.
  QString CurrentProtocol() const;

 signals:
  void sig_ProtocolSelected(QString strName);

 public slots:
  void onFilterChanged(const QString& text);
  void onItemClicked(QListWidgetItem* item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PopulatePicker(const QString& filter);
  void AddProtocolRow(const QString& name);
  void AddHeaderRow(const QString& text);
  void SelectFirstProtocol();
  void MoveCurrentProtocol(int step);
  void ActivateCurrentProtocol();

  QStringList m_Protocols;
  QLineEdit* m_pSearch = nullptr;
  QListWidget* m_pList = nullptr;
};

// Puts a picker for the protocols into the menu (as a widget action) and
// returns it; null without a menu. The caller connects sig_ProtocolSelected.
ProtocolPickerWidget* ShowProtocolPicker(QMenu* menu, const QStringList& protocols);
