#pragma once
// Lets the user pick one of several decoders of a protocol placed on the
// capture's waveform, so that a protocol trigger page can take its
// settings from that decoder's configuration.
#include <QDialog>
#include <QString>

class QPushButton;
class QStandardItemModel;
class QTableView;
class TrigDecodeSource;

class GetDecoderSettingDlg : public QDialog {
  Q_OBJECT
 public:
  GetDecoderSettingDlg(const QString& decoderName, const TrigDecodeSource* source, QWidget* parent = nullptr);

  static int CountMatchingDecoders(const QString& name, const TrigDecodeSource* source);
  // The chosen row's decoder configuration (the first entry carrying the
  // decoder name without a selection); false when no entry matches.
  bool GetSelectedDecoderSettings(unsigned char* out) const;

  QTableView* table() const { return m_tbLabelSel; }

 private slots:
  void on_bnOK_clicked() { accept(); }
  void on_bnCancel_clicked() { reject(); }

 private:
  const TrigDecodeSource* m_source;
  QString m_decoderName;
  QStandardItemModel* m_model;
  QTableView* m_tbLabelSel;
  QPushButton* m_bnOK;
  QPushButton* m_bnCancel;
};
