#include "pa/framework/PAFilterWidgetText.h"

#include "ethernet/filter/EthFilterFields.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

namespace {

const char* const kEtherTypes[20][2] = {
    {"IPv4", "0800"},
    {"ARP", "0806"},
    {"IPv6", "86DD"},
    {"VLAN (802.1Q)", "8100"},
    {"Q-in-Q (802.1ad)", "88A8"},
    {"AVTP (IEEE 1722)", "22F0"},
    {"MSRP (802.1Qat)", "22EA"},
    {"gPTP / PTP (IEEE 1588)", "88F7"},
    {"LLDP", "88CC"},
    {"MVRP", "88F5"},
    {"MACsec (802.1AE)", "88E5"},
    {"R-TAG (802.1CB FRER)", "F1C1"},
    {"Flow control (PAUSE)", "8808"},
    {"Slow protocols (LACP)", "8809"},
    {"EAPoL (802.1X)", "888E"},
    {"MPLS unicast", "8847"},
    {"PROFINET", "8892"},
    {"EtherCAT", "88A4"},
    {"Wake-on-LAN", "0842"},
    {"Loopback (ECTP)", "9000"},
};

}  // namespace

void SetSliderStyle(QWidget* slider, bool enabled) {
  if (!slider) return;
  slider->setStyleSheet(
      enabled ? QString()
              : QStringLiteral("QSlider::groove:horizontal {                 border: 1px solid "
                               "#999999;height: 8px; background: qlineargradient(x1:0, y1:0, "
                               "x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4); margin: 2px 0;     }"));
}

void FillValueComboBox(QComboBox* box, QLineEdit* edit) {
  if (!box || !edit) return;
  box->addItem(QStringLiteral("Quick select..."), QString());
  for (const auto& row : kEtherTypes)
    box->addItem(QIcon(), QStringLiteral("%1 (0x%2)").arg(QLatin1String(row[0]), QLatin1String(row[1])),
                 QString::fromLatin1(row[1]));
  QObject::connect(box, QOverload<int>::of(&QComboBox::activated), edit, [box, edit](int index) {
    if (index > 0) edit->setText(box->itemData(index).toString());
  });
  QObject::connect(edit, &QLineEdit::textChanged, box,
                   [box](const QString& text) { SelectComboItemByText(box, text); });
}

void SelectComboItemByText(QComboBox* box, const QString& text) {
  if (!box) return;
  QString t = text;
  t.remove(QLatin1Char(' '));
  t.remove(QLatin1Char(','));
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t = t.mid(2);
  bool ok = false;
  const qulonglong value = t.toULongLong(&ok, 16);
  int index = 0;
  if (ok && box->count() > 1) {
    for (int i = 1; i < box->count(); ++i) {
      bool itemOk = false;
      if (box->itemData(i).toString().toULongLong(&itemOk, 16) == value && itemOk) {
        index = i;
        break;
      }
    }
  }
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(index);
}

void SetupFilterExpressionEdit(QLineEdit* edit) {
  if (!edit) return;
  edit->setPlaceholderText(QStringLiteral("e.g. eth.type == 0x22F0 && !(avtp.subtype == 2)"));
  edit->setToolTip(
      QStringLiteral(
          "Show only the rows for which the expression is true (ANDed with the boxes above).\n"
          "Operators: == != < <= > >=  in {a b}  contains   Logic: && || ! ( )   (and / or / not also "
          "work)\nValues: 42, 0x22F0, 02:00:ac:5e:00:01, 01:02:ab, \"text\"\n\nFields:\n") +
      EthDisplayFilterFieldHelp().join(QLatin1Char('\n')));
}

void ShowFilterExpressionError(QLabel* label, const QString& expressionText, bool ok,
                               const QString& errorText) {
  if (!label) return;
  if (ok && expressionText.isEmpty()) {
    label->clear();
  } else if (ok) {
    label->setStyleSheet(QStringLiteral("color: #2E7D32;"));
    label->setText(QStringLiteral("Applied."));
  } else {
    label->setStyleSheet(QStringLiteral("color: #C62828;"));
    label->setText(QStringLiteral("Not applied: ") + errorText);
  }
}

void OrderRange(int* low, int* high) {
  if (low && high && *low > *high) std::swap(*low, *high);
}
