#include "widgets/ZqInputDialog.h"

#include <cmath>

#include <QPointer>
#include <QScreen>

#include "core/SaturatingCast.h"
#include "core/ValueFormat.h"
#include "core/ValueParse.h"
#include "ui_ZqInputDialog.h"
#include "widgets/WidgetResources.h"

ZqInputDialog::ZqInputDialog(QWidget* parent) : QDialog(parent), m_form(nullptr) {
  InitWidgetResources();
  m_form = new Ui::ZqInputDialog;
  m_form->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

ZqInputDialog::~ZqInputDialog() { delete m_form; }

double ZqInputDialog::VoltageTextToMicrovolts(const QString& text) {
  const double number = ParseLeadingNumber(text.toLatin1());
  if (text.endsWith(QLatin1String("uV"), Qt::CaseInsensitive)) return number;
  if (text.endsWith(QLatin1String("mV"), Qt::CaseInsensitive)) {
    const bool milli = text.endsWith(QLatin1String("mV")) || text.endsWith(QLatin1String("mv"));
    return number * (milli ? 1e3 : 1e12);
  }
  if (text.endsWith(QLatin1String("KV"), Qt::CaseInsensitive)) return number * 1e9;
  if (text.endsWith(QLatin1String("V"), Qt::CaseInsensitive)) return number * 1e6;
  return number;
}

double ZqInputDialog::Value() const {
  const QString text = m_form->edInput->text();
  switch (m_kind) {
    case KindVoltage:
      return VoltageTextToMicrovolts(text);
    case KindDouble:
      return ParseLeadingNumber(text.toLatin1());
    default:
      return 0;
  }
}

QString ZqInputDialog::Text() const { return m_form->edInput->text(); }

// Not a number and infinity are out of every range: neither may reach a
// caller, and GetInt could not even convert them.
bool ZqInputDialog::InRange(double value) const {
  return std::isfinite(value) && value >= m_minimum && value <= m_maximum;
}

void ZqInputDialog::on_bnOK_clicked() {
  if (m_kind == KindText || InRange(Value())) accept();
}

void ZqInputDialog::on_bnCancel_clicked() { reject(); }

void ZqInputDialog::on_edInput_textChanged(const QString& text) {
  bool valid = true;
  if (m_kind != KindText) {
    const double value = Value();
    valid = !text.isEmpty() && InRange(value);
  }
  m_form->bnOK->setEnabled(valid);
  m_form->edInput->setStyleSheet(valid ? QString() : QStringLiteral("color: rgb(255, 0, 0);"));
}

int ZqInputDialog::exec() {
  if (QWidget* owner = parentWidget()) {
    const QRect desktop = owner->screen() ? owner->screen()->virtualGeometry() : QRect();
    QRect placed(owner->mapToGlobal(QPoint(0, 0)), size());
    bool moved = false;
    if (placed.left() < desktop.left()) {
      placed.moveLeft(desktop.left());
      moved = true;
    }
    if (placed.top() < desktop.top()) {
      placed.moveTop(desktop.top());
      moved = true;
    }
    if (placed.right() > desktop.right()) {
      placed.moveRight(desktop.right());
      moved = true;
    }
    if (placed.bottom() > desktop.bottom()) {
      placed.moveBottom(desktop.bottom());
      moved = true;
    }
    if (moved && desktop.isValid()) move(placed.topLeft());
  }
  return QDialog::exec();
}

void ZqInputDialog::Prepare(const QString& title, const QString& label, const QPixmap& icon, int kind,
                            double minimum, double maximum, const QString& startText) {
  m_form->lbText->setText(label);
  setWindowTitle(title);
  if (icon.isNull()) {
    m_form->lbImage->hide();
  } else {
    m_form->lbImage->setPixmap(icon);
  }
  m_kind = kind;
  m_minimum = minimum;
  m_maximum = maximum;
  m_form->edInput->setText(startText);
  // setText emits no change for an unchanged (empty) text: validate anyway.
  on_edInput_textChanged(m_form->edInput->text());
  m_form->edInput->selectAll();
}

qint64 ZqInputDialog::GetInt(QWidget* parent, const QString& title, const QString& label, const QPixmap& icon,
                             qint64 value, qint64 minimum, qint64 maximum, bool* ok) {
  QPointer<ZqInputDialog> dialog = new ZqInputDialog(parent);
  dialog->Prepare(title, label, icon, KindVoltage, static_cast<double>(minimum), static_cast<double>(maximum),
                  FormatVoltageScaled(static_cast<double>(value), 1000));
  const int result = dialog->exec();
  qint64 entered = 0;
  if (dialog && result == QDialog::Accepted) {
    entered = SaturatingCast<qint64>(dialog->Value());
    if (ok) *ok = true;
  }
  delete dialog.data();
  return entered;
}

double ZqInputDialog::GetDouble(QWidget* parent, const QString& title, const QString& label,
                                const QPixmap& icon, double value, double minimum, double maximum,
                                int decimals, bool* ok) {
  QPointer<ZqInputDialog> dialog = new ZqInputDialog(parent);
  dialog->Prepare(title, label, icon, KindDouble, minimum, maximum,
                  QString::number(value, 'f', qMax(0, decimals)));
  const int result = dialog->exec();
  double entered = 0;
  if (dialog && result == QDialog::Accepted) {
    entered = dialog->Value();
    if (ok) *ok = true;
  }
  delete dialog.data();
  return entered;
}

QString ZqInputDialog::GetText(const QString& title, const QString& label, const QString& text, int maxLength,
                               QWidget* parent) {
  QPointer<ZqInputDialog> dialog = new ZqInputDialog(parent);
  dialog->m_form->edInput->setMaxLength(maxLength);
  dialog->Prepare(title, label, QPixmap(), KindText, 0, 0, text);
  dialog->m_form->lbImage->hide();
  const int result = dialog->exec();
  QString entered;
  if (dialog && result == QDialog::Accepted) entered = dialog->Text();
  delete dialog.data();
  return entered;
}
