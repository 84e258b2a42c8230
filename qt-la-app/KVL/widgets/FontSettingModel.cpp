#include "widgets/FontSettingModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QTableView>

#include "core/EnvSettings.h"
#include "core/cEnvFile.h"

namespace {
constexpr int kSmallestSize = 6;
constexpr int kLargestSize = 72;
}  // namespace

FontSettingModel::FontSettingModel(QObject* parent)
    : QAbstractTableModel(parent), settingsPath_(EnvSettingsFilePath()) {}

int FontSettingModel::rowCount(const QModelIndex&) const { return DisplayFontCount; }

int FontSettingModel::columnCount(const QModelIndex&) const { return 5; }

QVariant FontSettingModel::data(const QModelIndex& index, int role) const {
  if (index.row() < 0 || index.column() < 0 || index.row() >= DisplayFontCount || index.column() > 1)
    return QVariant();
  if (role == Qt::DisplayRole && index.column() == 0)
    return QCoreApplication::translate("FontSettingModel",
                                       DisplayFontKey(index.row()).toLatin1().constData());
  return QVariant();
}

QVariant FontSettingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::FontRole) return QFont("Arial", 9);
  static const char* const kTitles[] = {"Text Position", "Font", "Size", "Bold", "Italic"};
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
    return tr(kTitles[section]);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void FontSettingModel::CreateEditors(QTableView* view) {
  for (int row = 0; row < DisplayFontCount; ++row) {
    auto* family = new QFontComboBox(view);
    family->setCurrentFont(QFont("Arial", 9));
    family->setFont(QFont("Arial", 9));
    auto* size = new QComboBox(view);
    size->setFont(QFont("Arial", 9));
    for (int points = kSmallestSize; points <= kLargestSize; ++points)
      size->addItem(QString::number(points), points);
    auto* bold = new QCheckBox(view);
    auto* italic = new QCheckBox(view);
    fontBoxes_[row] = family;
    sizeBoxes_[row] = size;
    boldBoxes_[row] = bold;
    italicBoxes_[row] = italic;
    view->setIndexWidget(index(row, 1), family);
    view->setIndexWidget(index(row, 2), size);
    view->setIndexWidget(index(row, 3), bold);
    view->setIndexWidget(index(row, 4), italic);
  }
}

void FontSettingModel::ShowFont(int row, const QFont& font, bool withStyle) {
  fontBoxes_[row]->setCurrentFont(font);
  // A size outside the list leaves the box where it is (its first item when
  // the dialog opens), so an out-of-range stored size is never kept.
  sizeBoxes_[row]->setCurrentText(QString::number(font.pointSize()));
  boldBoxes_[row]->setChecked(withStyle && font.weight() > QFont::Normal);
  italicBoxes_[row]->setChecked(withStyle && font.style() != QFont::StyleNormal);
}

void FontSettingModel::LoadEditors() {
  ClearDisplayFontCache();
  cEnvFile file;
  if (settingsPath_.isEmpty() || file.Open(settingsPath_) != 0) return;
  QList<QFont> fonts;
  for (int row = 0; row < DisplayFontCount; ++row) {
    QString text;
    file.ReadString(DisplayFontKey(row), text, QString());
    const QFont font = ParseDisplayFont(row, text);
    fonts.append(font);
    ShowFont(row, font, true);
  }
  StoreDisplayFontCache(fonts);
}

QFont FontSettingModel::EditorFont(int row) const {
  if (static_cast<unsigned>(row) >= static_cast<unsigned>(DisplayFontCount)) return QFont("Arial", 9);
  QFont font = fontBoxes_[row]->currentFont();
  bool ok = false;
  const int points = sizeBoxes_[row]->currentData().toInt(&ok);
  font.setPointSize(ok && points > 0 ? points : kSmallestSize);
  font.setWeight(boldBoxes_[row]->isChecked() ? QFont::Bold : QFont::Normal);
  font.setStyle(italicBoxes_[row]->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
  return font;
}

void FontSettingModel::SaveEditors() {
  cEnvFile file;
  if (settingsPath_.isEmpty() || file.Open(settingsPath_) != 0) return;
  for (int row = 0; row < DisplayFontCount; ++row)
    file.WriteString(DisplayFontKey(row), EditorFont(row).toString());
  ReadFontSetting();
}

void FontSettingModel::ResetEditors() {
  for (int row = 0; row < DisplayFontCount; ++row) ShowFont(row, DefaultDisplayFont(row), false);
}
