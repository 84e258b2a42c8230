#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

namespace Ui {
class ZqInputDialog;
}

// The small modal dialog in which the user types one value: a voltage with
// an optional unit (GetInt, in microvolts), a floating-point number
// (GetDouble) or a short text (GetText). While the user types, OK is off and
// the text red whenever the value is missing or outside the caller's bounds.
class ZqInputDialog : public QDialog {
  Q_OBJECT

 public:
  enum ValueKind { KindNone = -1, KindVoltage = 0, KindDouble = 1, KindText = 2 };

  explicit ZqInputDialog(QWidget* parent = nullptr);
  ~ZqInputDialog() override;

  // Voltage in microvolts; on OK *ok becomes true, on Cancel 0 is returned and *ok is untouched.
  static qint64 GetInt(QWidget* parent, const QString& title, const QString& label, const QPixmap& icon,
                       qint64 value, qint64 minimum, qint64 maximum, bool* ok);
  static double GetDouble(QWidget* parent, const QString& title, const QString& label, const QPixmap& icon,
                          double value, double minimum, double maximum, int decimals, bool* ok);
  // Empty on Cancel.
  static QString GetText(const QString& title, const QString& label, const QString& text, int maxLength,
                         QWidget* parent);

  // Microvolts of a voltage text: "2.5V", "500mv", "1kV"; a bare number is
  // microvolts. "MV"/"Mv" (not "mV"/"mv") is megavolts.
  static double VoltageTextToMicrovolts(const QString& text);

  double Value() const;
  bool InRange(double value) const;
  QString Text() const;

 public slots:
  int exec() override;

 private slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_edInput_textChanged(const QString& text);

 private:
  void Prepare(const QString& title, const QString& label, const QPixmap& icon, int kind, double minimum,
               double maximum, const QString& startText);

  Ui::ZqInputDialog* m_form;
  double m_maximum = 0;
  double m_minimum = 0;
  int m_kind = KindNone;
};
