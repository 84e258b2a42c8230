#include "widgets/kvlEnvSettingModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QWheelEvent>

#include "core/EnvSettings.h"
#include "core/PathUtil.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "widgets/WorkingDirectorySelection.h"
#include "widgets/kvlEnvDirSelector.h"
#include "widgets/kvlEnvSlider.h"

namespace {

QString translatedKey(int row) {
  return QCoreApplication::translate("kvlEnvSettingModel", EnvSettingTable[row].key);
}

}  // namespace

kvlEnvSettingModel::kvlEnvSettingModel(QObject* parent)
    : QAbstractTableModel(parent), settingsPath_(EnvSettingsFilePath()) {}

bool kvlEnvSettingModel::eventFilter(QObject* watched, QEvent* event) {
  QWidget* editor = OwningEditor(watched);
  if (event->type() == QEvent::Wheel && editor != ActiveEditor) {
    emit sig_MouseWheel(static_cast<QWheelEvent*>(event));
    // Accepted, or the application hands a turn of the real wheel on to the
    // view behind the editor, which would scroll it a second time.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress && editor) ActiveEditor = editor;
  return QObject::eventFilter(watched, event);
}

int kvlEnvSettingModel::rowCount(const QModelIndex&) const { return EnvSettingCount; }

int kvlEnvSettingModel::columnCount(const QModelIndex&) const { return 2; }

QVariant kvlEnvSettingModel::data(const QModelIndex& index, int role) const {
  if (index.row() < 0 || index.column() < 0 || index.row() >= EnvSettingCount || index.column() > 1)
    return QVariant();
  if (role == Qt::DisplayRole && index.column() == 0) return translatedKey(index.row());
  return QVariant();
}

QVariant kvlEnvSettingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::FontRole) return QFont("Arial", 10);
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && (section == 0 || section == 1))
    return section == 0 ? tr("Property") : tr("Value");
  return QAbstractTableModel::headerData(section, orientation, role);
}

QWidget* kvlEnvSettingModel::Editor(int row) const {
  return static_cast<unsigned>(row) < static_cast<unsigned>(EnvSettingCount) ? editors_[row] : nullptr;
}

QWidget* kvlEnvSettingModel::OwningEditor(QObject* watched) const {
  for (QObject* o = watched; o; o = o->parent()) {
    for (QWidget* e : editors_)
      if (e == o) return e;
  }
  return nullptr;
}

void kvlEnvSettingModel::CreateEditors(QTableView* view) {
  QWidget* parent = view;
  for (int row = 0; row < EnvSettingCount; ++row) {
    const EnvSettingEntry& entry = EnvSettingTable[row];
    QWidget* editor = nullptr;
    switch (entry.type) {
      case EnvSettingCheckBox:
        editor = new QCheckBox(parent);
        break;
      case EnvSettingSpinBox: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(entry.minimum, entry.maximum);
        editor = spin;
        break;
      }
      case EnvSettingChoice: {
        auto* combo = new QComboBox(parent);
        for (const char* const* c = entry.choices; c && *c; ++c)
          combo->addItem(QCoreApplication::translate("kvlEnvSettingModel", *c));
        editor = combo;
        break;
      }
      case EnvSettingFontFamily: {
        auto* fonts = new QFontComboBox(parent);
        fonts->setCurrentFont(view->font());
        editor = fonts;
        break;
      }
      case EnvSettingSlider: {
        auto* slider = new kvlEnvSlider(parent);
        slider->slider()->setRange(entry.minimum, entry.maximum);
        slider->UpdateSliderValue(0);
        editor = slider;
        break;
      }
      default:
        editor = new kvlEnvDirSelector(parent);
        break;
    }
    // The children take the events first (the spin box's line edit, the
    // slider's handle), so they are filtered as their editor.
    editor->installEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>()) child->installEventFilter(this);
    editor->setFont(view->font());
    editors_[row] = editor;
    view->setIndexWidget(index(row, 1), editor);
  }
}

void kvlEnvSettingModel::LoadEditors() {
  cEnvFile file;
  if (settingsPath_.isEmpty() || file.Open(settingsPath_) != 0) return;
  for (int row = 0; row < EnvSettingCount; ++row) {
    const EnvSettingEntry& entry = EnvSettingTable[row];
    QWidget* editor = editors_[row];
    if (entry.type == EnvSettingFontFamily) {
      file.ReadString(entry.key, loadedFontText_, "Arial");
      static_cast<QFontComboBox*>(editor)->setCurrentFont(QFont(loadedFontText_));
      continue;
    }
    if (entry.type == EnvSettingDirectory) {
      QString folder;
      file.ReadString(entry.key, folder, DefaultWorkingDirectory());
      if (!folder.isEmpty() && !QFileInfo(folder).isDir()) folder = DefaultWorkingDirectory();
      loadedDirectoryText_ = NormalizePath(UpperCaseDriveLetter(folder));
      static_cast<kvlEnvDirSelector*>(editor)->SetPath(loadedDirectoryText_);
      continue;
    }
    int value = 0;
    file.ReadInt(entry.key, value, entry.defaultValue);
    loadedValues_[row] = value;
    switch (entry.type) {
      case EnvSettingCheckBox:
        static_cast<QCheckBox*>(editor)->setChecked(value != 0);
        break;
      case EnvSettingSpinBox:
        static_cast<QSpinBox*>(editor)->setValue(value);
        break;
      case EnvSettingChoice:
        static_cast<QComboBox*>(editor)->setCurrentIndex(value);
        break;
      default: {
        auto* slider = static_cast<kvlEnvSlider*>(editor);
        slider->slider()->setValue(value);
        slider->UpdateSliderValue(0);
        break;
      }
    }
  }
}

int kvlEnvSettingModel::EditorInt(int row) const {
  QWidget* editor = editors_[row];
  switch (EnvSettingTable[row].type) {
    case EnvSettingCheckBox:
      return static_cast<QCheckBox*>(editor)->isChecked() ? 1 : 0;
    case EnvSettingSpinBox:
      return static_cast<QSpinBox*>(editor)->value();
    case EnvSettingChoice:
      return static_cast<QComboBox*>(editor)->currentIndex();
    case EnvSettingSlider:
      return static_cast<kvlEnvSlider*>(editor)->slider()->value();
    default:
      return 0;
  }
}

QString kvlEnvSettingModel::EditorText(int row) const {
  QWidget* editor = editors_[row];
  if (EnvSettingTable[row].type == EnvSettingFontFamily)
    return static_cast<QFontComboBox*>(editor)->currentText();
  if (EnvSettingTable[row].type == EnvSettingDirectory)
    return static_cast<kvlEnvDirSelector*>(editor)->Path();
  return QString();
}

void kvlEnvSettingModel::SaveEditors() {
  cEnvFile file;
  if (settingsPath_.isEmpty() || file.Open(settingsPath_) != 0) return;
  for (int row = 0; row < EnvSettingCount; ++row) {
    const EnvSettingEntry& entry = EnvSettingTable[row];
    if (entry.type == EnvSettingFontFamily || entry.type == EnvSettingDirectory)
      file.WriteString(entry.key, EditorText(row));
    else
      file.WriteInt(entry.key, EditorInt(row));
  }
  LoadEnvSettingCache();
}

void kvlEnvSettingModel::ResetEditors() {
  for (int row = 0; row < EnvSettingCount; ++row) {
    const EnvSettingEntry& entry = EnvSettingTable[row];
    QWidget* editor = editors_[row];
    switch (entry.type) {
      case EnvSettingCheckBox:
        static_cast<QCheckBox*>(editor)->setChecked(entry.defaultValue != 0);
        break;
      case EnvSettingSpinBox:
        static_cast<QSpinBox*>(editor)->setValue(entry.defaultValue);
        break;
      case EnvSettingChoice:
        static_cast<QComboBox*>(editor)->setCurrentIndex(entry.defaultValue);
        break;
      case EnvSettingFontFamily:
        static_cast<QFontComboBox*>(editor)->setCurrentFont(QFont("Arial"));
        break;
      case EnvSettingSlider: {
        auto* slider = static_cast<kvlEnvSlider*>(editor);
        slider->slider()->setValue(entry.defaultValue);
        slider->UpdateSliderValue(0);
        break;
      }
      default:
        static_cast<kvlEnvDirSelector*>(editor)->SetPath(DefaultWorkingDirectory());
        break;
    }
  }
}

bool kvlEnvSettingModel::IsChanged(int row) const {
  if (static_cast<unsigned>(row) >= static_cast<unsigned>(EnvSettingCount) || !editors_[row]) return false;
  switch (EnvSettingTable[row].type) {
    case EnvSettingFontFamily:
      return EditorText(row) != loadedFontText_;
    case EnvSettingDirectory:
      return EditorText(row) != loadedDirectoryText_;
    default:
      return EditorInt(row) != loadedValues_[row];
  }
}
