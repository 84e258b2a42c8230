// The add menu's label save/recall family and the CSV import of an LA
// page's area, driven through the menu actions and the real dialogs.
#include "ModalDriver.h"
#include "core/WorkDirectories.h"
#include "la/waveform/LabelSetFile.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QAction* Entry(QMenu* menu, int data, const QString& text = QString()) {
  for (QAction* a : menu->actions()) {
    if (!a->menu() && a->data().toInt() == data && (text.isEmpty() || a->text() == text)) return a;
  }
  return nullptr;
}

QStringList Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  return texts;
}

QString RowName(WaveformArea* area, int row) { return QString::fromUtf8(area->Label(row)->name); }

std::vector<int> RowChannels(WaveformArea* area, int row) {
  const CHINFO* c = area->Label(row);
  return std::vector<int>(c->channels, c->channels + c->channelCount);
}

// Types name into the save dialog and confirms it.
void SaveWhenAsked(const QString& name) {
  WhenModalShown([name](QWidget* modal) {
    if (auto* edit = modal->findChild<QLineEdit*>("leLabelSaveName")) QTest::keyClicks(edit, name);
    if (QAbstractButton* ok = FindButton(modal, "bnLabelDialogOk"))
      QTest::mouseClick(ok, Qt::LeftButton);
    else
      modal->close();
  });
}

class WaveformAreaLabelSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LabelSetFile(GetWorkingDirectory()).ClearAll();
    area = std::make_unique<WaveformArea>(1, 16, 4);
    area->SetPageLink(&link);
    area->resize(1000, 600);
    area->RecalcLayout(true);
    menu = area->LabelSaveRecallMenu();
  }
  void Save(const QString& name) {
    SaveWhenAsked(name);
    Entry(menu, 12288)->trigger();
  }
  void Recall(const QString& name) {
    QAction* a = Entry(menu, 16384, name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
  }
  QString WriteCsv(const QByteArray& text) {
    const QString path = dir.path() + "/labels.csv";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
  }

  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
  QMenu* menu = nullptr;
  QTemporaryDir dir;
};

TEST_F(WaveformAreaLabelSetsTest, ASavedSetIsListedAndRecalledAfterTheLabelsWereDeleted) {
  EXPECT_EQ(Texts(menu), QStringList({"Save Label Settings", "Delete Label Settings", "Clear All Settings"}));
  area->onAddDefaultLabel(true);
  area->onAddDefaultParallelBus(true);
  Save("two rows");
  EXPECT_EQ(Texts(menu),
            QStringList({"Save Label Settings", "Delete Label Settings", "Clear All Settings", "two rows"}));
  EXPECT_TRUE(Entry(area->findChild<QMenu*>("menuDeleteLabelSettings"), 8192, "two rows"));

  area->SelectLabel(1, false);
  ClickWhenModalShown("Yes");
  area->onDeleteBnClicked();
  ASSERT_EQ(area->LabelCount(), 0);
  Recall("two rows");
  ASSERT_EQ(area->LabelCount(), 2);
  EXPECT_EQ(RowName(area.get(), 0), "CH-00");
  EXPECT_EQ(RowName(area.get(), 1), "Bus_[A8:A1]");
  EXPECT_EQ(RowChannels(area.get(), 1), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(WaveformAreaLabelSetsTest, RecallingASetThatIsGoneKeepsTheLabels) {
  area->onAddDefaultLabel(true);
  Save("gone");
  area->onAddDefaultLabel(true);
  QAction* recall = Entry(menu, 16384, "gone");
  ASSERT_NE(recall, nullptr);
  // Another program clears the sets while the menu still lists this one.
  LabelSetFile(GetWorkingDirectory()).ClearAll();
  recall->trigger();
  EXPECT_EQ(area->LabelCount(), 2);
}

TEST_F(WaveformAreaLabelSetsTest, TheTenthSetFillsTheSlotsAndOverwritingMovesASetLast) {
  area->onAddDefaultLabel(true);
  for (int k = 0; k < 9; ++k) Save(QString("set%1").arg(k));
  ASSERT_TRUE(Entry(menu, 12288));

  // An existing name asks before it replaces that set.
  area->onAddDefaultLabel(true);
  WhenModalShown([](QWidget* modal) {
    QTest::keyClicks(modal->findChild<QLineEdit*>("leLabelSaveName"), "set0");
    QTest::mouseClick(FindButton(modal, "bnLabelDialogOk"), Qt::LeftButton);
    WhenModalShown([](QWidget* overwrite) {
      auto* text = overwrite->findChild<QLabel*>("lbLabelDialogText");
      if (text && text->text() == "Overwrite ?")
        QTest::mouseClick(FindButton(overwrite, "bnLabelDialogOk"), Qt::LeftButton);
      else
        overwrite->close();
    });
  });
  Entry(menu, 12288)->trigger();
  QStringList names;
  LabelSetFile(GetWorkingDirectory()).ListNames(&names);
  EXPECT_EQ(names.size(), 9);
  EXPECT_EQ(names.last(), "set0");

  Save("set9");
  EXPECT_EQ(Entry(menu, 12288), nullptr);
  QAction* full = menu->actions().value(0);
  EXPECT_EQ(full->text(), "Save Slot Full");
  EXPECT_FALSE(full->isEnabled());

  // Deleting one frees a slot again.
  Entry(area->findChild<QMenu*>("menuDeleteLabelSettings"), 8192, "set3")->trigger();
  EXPECT_TRUE(Entry(menu, 12288));
  EXPECT_EQ(Entry(menu, 16384, "set3"), nullptr);

  ClickWhenModalShown("bnLabelDialogOk");
  Entry(menu, 4096)->trigger();
  EXPECT_EQ(Texts(menu), QStringList({"Save Label Settings", "Delete Label Settings", "Clear All Settings"}));
}

TEST_F(WaveformAreaLabelSetsTest, ARecalledSetBindsItsDecodersWithTheirSavedChannels) {
  std::vector<FakeWaveformDecoder*> made;
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "I2C";
  catalogue.displayNames << "I2C";
  catalogue.libraryPaths << "/plugins/I2C.so";
  catalogue.createHandler = [&made]() {
    auto* d = new FakeWaveformDecoder;
    made.push_back(d);
    return d;
  };
  area->SetDecoderCatalogue(catalogue);
  menu = area->LabelSaveRecallMenu();  // the add menu was built anew
  ASSERT_TRUE(area->onAddDefaultProtocol("I2C"));
  ASSERT_NE(area->DecoderAt(0), nullptr);
  static_cast<FakeWaveformDecoder*>(area->DecoderAt(0))->channels = {5, 9};
  Save("i2c");
  area->onAddDefaultLabel(true);

  Recall("i2c");
  ASSERT_EQ(area->LabelCount(), 1);
  auto* bound = static_cast<FakeWaveformDecoder*>(area->DecoderAt(0));
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->channels, std::vector<int>({5, 9}));
  EXPECT_EQ(area->Label(0)->decoderIndex, 0);
}

TEST_F(WaveformAreaLabelSetsTest, CsvRowsBecomeLabelsWithTheColoursFromTen) {
  area->onAddDefaultLabel(true);
  const QString path = WriteCsv("CLK,0\r\nD,7..0\nA,\"3,1,2\"\nE,9\nF,10\nG,11\nH,12\n");
  ClickWhenModalShown("No (Append)");
  area->ImportCsvFile(path);
  ASSERT_EQ(area->LabelCount(), 8);
  struct Row {
    const char* name;
    int type;
    std::vector<int> channels;
    int colour;
  };
  const Row rows[] = {{"CLK", CHINFO::kChannel, {0}, 10}, {"D", CHINFO::kBus, {0, 1, 2, 3, 4, 5, 6, 7}, 11},
                      {"A", CHINFO::kBus, {3, 1, 2}, 12}, {"E", CHINFO::kChannel, {9}, 13},
                      {"F", CHINFO::kChannel, {10}, 14},  {"G", CHINFO::kChannel, {11}, 15},
                      {"H", CHINFO::kChannel, {12}, 10}};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(rows[k].name);
    EXPECT_EQ(RowName(area.get(), k + 1), rows[k].name);
    EXPECT_EQ(area->Label(k + 1)->type, rows[k].type);
    EXPECT_EQ(RowChannels(area.get(), k + 1), rows[k].channels);
    EXPECT_EQ(area->Label(k + 1)->colour, rows[k].colour);
  }

  ClickWhenModalShown("Yes (Remove)");
  area->ImportCsvFile(WriteCsv("CLK,0\n"));
  ASSERT_EQ(area->LabelCount(), 1);
  EXPECT_EQ(RowName(area.get(), 0), "CLK");
}

TEST_F(WaveformAreaLabelSetsTest, RefusedCsvFilesImportNothing) {
  area->onAddDefaultLabel(true);
  struct Case {
    QByteArray text;
    QString error;
    QString detailPart;
  };
  QByteArray many;
  for (int k = 0; k < 501; ++k) many += "L,1\n";
  const Case cases[] = {
      {many, "File format error", "Detect 501 rows. The maximum limit is 500"},
      {"CLK,0\nX,200\n", "File format errors, in row 2", "<font color = Red>2</font>"},
      {"NAME\n", "File format errors, in row 1",
       "CSV format error, unable to find valid label name and channel settings!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.toStdString());
    QString error;
    QString detail;
    WhenModalShown([&](QWidget* modal) {
      error = modal->findChild<QLabel*>("lbLabelDialogText")->text();
      detail = modal->findChild<QLabel*>("lbCsvDetail")->text();
      QTest::mouseClick(FindButton(modal, "bnLabelDialogCancel"), Qt::LeftButton);
    });
    area->ImportCsvFile(WriteCsv(c.text));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(detail.contains(c.detailPart)) << detail.toStdString();
    EXPECT_EQ(area->LabelCount(), 1);
  }
}

}  // namespace
