#pragma once

#include "ethernet/dissect/EthernetReportPacket.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;
class QHBoxLayout;

// The user's table of RCP endpoints: which endpoint type sits behind each
// bus of an RC server, kept in "RcpEndpoints.json" so that the dissector
// can decode RCP payloads. Import, export and a scan of the page's Ethernet
// packets for EP0 register reads fill it; Save writes it and makes the
// dissector read it again.
class RcpSettingsDlg : public QDialog {
  Q_OBJECT
 public:
  using ProgressFunction = std::function<void(int, int)>;
  using PacketSource = std::function<void(EthernetReportPacketList&, const ProgressFunction&)>;

  static const char* const kTypes[13];

  RcpSettingsDlg(const QString& file_path, PacketSource packet_source, QWidget* parent = nullptr);

  static QString DefaultFilePath(const QString& folder);

  void AddRow(const QString& mac, int bus_id, const QString& type, const QString& name);
  bool LoadFile(const QString& path, QString* error);
  bool SaveFile(const QString& path, QString* error) const;
  bool ValidateTable(QString* error) const;

  QTableWidget* Table() const { return m_pTable; }
  QPushButton* AddButton() const { return m_pAddBtn; }
  QPushButton* RemoveButton() const { return m_pRemoveBtn; }
  QPushButton* ScanButton() const { return m_pScanBtn; }
  QPushButton* ImportButton() const { return m_pImportBtn; }
  QPushButton* ExportButton() const { return m_pExportBtn; }
  QDialogButtonBox* ButtonBox() const { return m_pButtonBox; }
  QLabel* PathLabel() const { return m_pPathLabel; }

 public slots:
  void OnAddClicked();
  void OnRemoveClicked();
  void OnScanClicked();
  void OnImportClicked();
  void OnExportClicked();
  void OnSaveClicked();

 private:
  QSpinBox* BusSpin(int row) const;
  QComboBox* TypeCombo(int row) const;
  QString MacText(int row) const;
  void Warn(const QString& text);

  QVBoxLayout* m_pMainLayout = nullptr;
  QLabel* m_pInfoLabel = nullptr;
  QTableWidget* m_pTable = nullptr;
  QHBoxLayout* m_pButtonLayout = nullptr;
  QPushButton* m_pAddBtn = nullptr;
  QPushButton* m_pRemoveBtn = nullptr;
  QPushButton* m_pScanBtn = nullptr;
  QPushButton* m_pImportBtn = nullptr;
  QPushButton* m_pExportBtn = nullptr;
  QLabel* m_pPathLabel = nullptr;
  QDialogButtonBox* m_pButtonBox = nullptr;
  QString m_filePath;
  PacketSource m_packetSource;
};

// Arial on the widget and every widget below it, other font properties kept.
void SetArialFontTree(QWidget* widget);
