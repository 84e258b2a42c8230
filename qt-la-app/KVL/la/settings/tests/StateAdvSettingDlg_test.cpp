#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "la/settings/LaStateSetItemDelegate.h"
#include "la/settings/StateAdvSettingDlg.h"
#include "la/settings/StateRawFile.h"
#include "la/settings/StateSaveFormatExplainDlg.h"
#include "la/settings/StateSettingUnit.h"

namespace {

struct Dlg {
  std::unique_ptr<StateAdvSettingDlg> d;
  explicit Dlg(const StateClockSetting& r, bool saveRaw = false, int count = 4)
      : d(std::make_unique<StateAdvSettingDlg>(count, nullptr)) {
    d->SetSettings(&r, saveRaw);
    d->show();
  }
  void check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  QCheckBox* clk(int u) { return d->unit(u)->findChild<QCheckBox*>("ckClkName"); }
  QCheckBox* orBox(int u) { return d->unit(u)->findChild<QCheckBox*>("ckOR"); }
  void click(const char* name) { QTest::mouseClick(d->findChild<QPushButton*>(name), Qt::LeftButton); }
  StateClockSetting result(bool* raw = nullptr) {
    StateClockSetting out;
    bool saveRaw = false;
    d->GetSettings(&out, &saveRaw);
    if (raw) *raw = saveRaw;
    return out;
  }
};

// Expected qualifier word: bytes of inputs below count 0xFF except the given
// byte value for input 0, higher bytes 0.
uint64_t Word(int count, uint8_t byte0 = 0xFF) {
  uint64_t w = 0;
  for (int u = 0; u < count; ++u) w |= uint64_t(u == 0 ? byte0 : 0xFF) << (8 * u);
  return w;
}

}  // namespace

TEST(StateClockSetting, PresetRecordsOfTheClockModes) {
  const uint64_t all = ~uint64_t(0);
  const struct {
    int mode;
    uint8_t rise, fall, level;
    uint64_t ah, al, bh, bl;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {1, 0, 0, 1, all, all - 1, all, all - 1},
      {2, 0, 0, 1, all - 1, all, all - 1, all},
      {3, 1, 0, 0, all, all, all, all},
      {4, 0, 1, 0, all, all, all, all},
      {5, 1, 1, 0, all, all, all, all},
  };
  for (const auto& c : cases) {
    const StateClockSetting s = StateClockSetting::ForClockMode(c.mode);
    EXPECT_EQ(c.rise, s.risingMask()) << c.mode;
    EXPECT_EQ(c.fall, s.fallingMask()) << c.mode;
    EXPECT_EQ(c.level, s.levelMask()) << c.mode;
    EXPECT_EQ(c.ah, s.qualifierAHigh()) << c.mode;
    EXPECT_EQ(c.al, s.qualifierALow()) << c.mode;
    EXPECT_EQ(c.bh, s.qualifierBHigh()) << c.mode;
    EXPECT_EQ(c.bl, s.qualifierBLow()) << c.mode;
    EXPECT_EQ(0, s.bytes[3]);
  }
}

TEST(StateAdvSettingDlg, RisingPresetOpensLockedAndReturnsUnchanged) {
  Dlg dlg(StateClockSetting::ForClockMode(3));
  StateSettingUnit* u0 = dlg.d->unit(0);
  EXPECT_TRUE(dlg.clk(0)->isChecked());
  EXPECT_EQ(StateSettingUnit::KindRising, u0->edgeKind());
  EXPECT_EQ("1", u0->cellA(0).toStdString());
  EXPECT_EQ("1", u0->cellB(0).toStdString());
  EXPECT_EQ("X", u0->cellA(2).toStdString());
  EXPECT_FALSE(dlg.orBox(0)->isChecked());
  EXPECT_EQ(0, u0->delegate()->lockedColumn());
  EXPECT_FALSE(dlg.clk(1)->isChecked());
  QStyleOptionViewItem option;
  EXPECT_EQ(nullptr, u0->delegate()->createEditor(u0->tableA(), option, u0->tableA()->model()->index(0, 0)));

  dlg.click("bnOK");
  EXPECT_EQ(QDialog::Accepted, dlg.d->result());
  const StateClockSetting out = dlg.result();
  EXPECT_EQ(1, out.risingMask());
  EXPECT_EQ(0, out.fallingMask());
  EXPECT_EQ(0, out.levelMask());
  for (uint64_t w : {out.qualifierAHigh(), out.qualifierALow(), out.qualifierBHigh(), out.qualifierBLow()})
    EXPECT_EQ(Word(4), w);
}

TEST(StateAdvSettingDlg, LevelPresetKeepsItsOwnCellEditable) {
  Dlg dlg(StateClockSetting::ForClockMode(1));
  StateSettingUnit* u0 = dlg.d->unit(0);
  EXPECT_EQ(StateSettingUnit::KindLevel, u0->edgeKind());
  EXPECT_EQ("1", u0->cellA(0).toStdString());
  EXPECT_EQ(-1, u0->delegate()->lockedColumn());
  const StateClockSetting out = dlg.result();
  EXPECT_EQ(1, out.levelMask());
  EXPECT_EQ(Word(4, 0xFE), out.qualifierALow());
  EXPECT_EQ(Word(4, 0xFE), out.qualifierBLow());
  EXPECT_EQ(Word(4), out.qualifierAHigh());
  EXPECT_EQ(Word(4), out.qualifierBHigh());
}

TEST(StateAdvSettingDlg, QualifierCellsAndOrRows) {
  Dlg dlg(StateClockSetting::ForClockMode(3));
  StateSettingUnit* u0 = dlg.d->unit(0);
  StateSettingUnit* u1 = dlg.d->unit(1);
  u0->setCellA(2, "1");
  dlg.check(dlg.clk(1));
  dlg.check(dlg.orBox(1));
  u1->setCellA(0, "0");
  u1->setCellB(0, "1");
  StateClockSetting out = dlg.result();
  const int b02 = 2, b10 = 8;
  EXPECT_TRUE((out.qualifierAHigh() >> b02) & 1);
  EXPECT_FALSE((out.qualifierALow() >> b02) & 1);
  EXPECT_TRUE((out.qualifierBHigh() >> b02) & 1) << "B follows A without OR";
  EXPECT_FALSE((out.qualifierBLow() >> b02) & 1);
  EXPECT_FALSE((out.qualifierAHigh() >> b10) & 1) << "row 1, A = 0 on CK0";
  EXPECT_TRUE((out.qualifierALow() >> b10) & 1);
  EXPECT_TRUE((out.qualifierBHigh() >> b10) & 1) << "row 1's own B row";
  EXPECT_FALSE((out.qualifierBLow() >> b10) & 1);
  EXPECT_EQ(1, out.risingMask());
  EXPECT_EQ(2, out.levelMask()) << "a newly checked input starts in the level kind";

  Dlg back(out);
  EXPECT_TRUE(back.orBox(1)->isChecked());
  EXPECT_FALSE(back.orBox(0)->isChecked());
  EXPECT_EQ("0", back.d->unit(1)->cellA(0).toStdString());
  EXPECT_EQ("1", back.d->unit(1)->cellB(0).toStdString());

  StateClockSetting dontCare = StateClockSetting::ForClockMode(3);
  LeBytes::Put64(dontCare.bytes + StateClockSetting::kQualifierBHighOffset, Word(4, 0xFB));  // B: CK2 = "0"
  Dlg reopened(dontCare);
  EXPECT_TRUE(reopened.orBox(0)->isChecked()) << "an X against 0 counts as a difference";
}

TEST(StateAdvSettingDlg, InvalidWithoutClockInputs) {
  Dlg dlg(StateClockSetting::ForClockMode(0));
  EXPECT_TRUE(dlg.clk(0)->isChecked()) << "an empty record opens as CK0 rising";
  auto* warning = dlg.d->findChild<QLabel*>("lbInvalidWarning");
  EXPECT_FALSE(warning->isVisible());
  dlg.check(dlg.clk(0));
  EXPECT_TRUE(warning->isVisible());
  dlg.click("bnOK");
  EXPECT_TRUE(dlg.d->isVisible()) << "OK refused";
  dlg.check(dlg.clk(2));
  EXPECT_FALSE(warning->isVisible());
  dlg.click("bnOK");
  EXPECT_EQ(QDialog::Accepted, dlg.d->result());
  EXPECT_EQ(4, dlg.result().levelMask());
  EXPECT_EQ(0, dlg.result().risingMask());
}

TEST(StateAdvSettingDlg, DefaultAndSaveRawOption) {
  StateClockSetting s = StateClockSetting::ForClockMode(5);
  s.setLevelMask(2);
  Dlg dlg(s, true);
  auto* info = dlg.d->findChild<QToolButton*>("tbSaveStateInfo");
  auto* warning = dlg.d->findChild<QLabel*>("lbNoWavWarning");
  EXPECT_TRUE(info->isEnabled());
  EXPECT_TRUE(warning->isVisible());
  dlg.check(dlg.d->findChild<QCheckBox*>("ckSaveRawData"));
  EXPECT_FALSE(info->isEnabled());
  EXPECT_FALSE(warning->isVisible());
  dlg.check(dlg.d->findChild<QCheckBox*>("ckSaveRawData"));
  EXPECT_TRUE(warning->isVisible());

  dlg.click("bnDefault");
  bool raw = true;
  const StateClockSetting out = dlg.result(&raw);
  EXPECT_FALSE(raw);
  EXPECT_EQ(1, out.risingMask());
  EXPECT_EQ(0, out.fallingMask());
  EXPECT_EQ(0, out.levelMask());
  for (uint64_t w : {out.qualifierAHigh(), out.qualifierALow(), out.qualifierBHigh(), out.qualifierBLow()})
    EXPECT_EQ(Word(4), w);
}

TEST(StateAdvSettingDlg, RowCaptions) {
  Dlg dlg(StateClockSetting::ForClockMode(3), false, 8);
  EXPECT_EQ("CK 3\r\n(Slot B, CK1)", dlg.clk(3)->text().toStdString());
  EXPECT_EQ("CK7", dlg.d->unit(0)->tableA()->model()->headerData(7, Qt::Horizontal).toString().toStdString());
}

TEST(StateSaveFile, ExampleBytesAndRawFile) {
  const QByteArray ex16 = StateSaveFormatExplainDlg::ExampleBytes(16);
  EXPECT_EQ(QByteArray::fromHex("0100020003000400"), ex16.left(8));
  EXPECT_EQ(QByteArray::fromHex("2800"), ex16.mid(78, 2));
  const QByteArray ex128 = StateSaveFormatExplainDlg::ExampleBytes(128);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(char(r + 1), ex128[16 * r]);
    EXPECT_EQ(QByteArray(15, '\0'), ex128.mid(16 * r + 1, 15));
  }
  const QPixmap pic = StateSaveFormatExplainDlg::ExplainPixmap(32);
  EXPECT_FALSE(pic.isNull());

  EXPECT_EQ("State_20261217_190501.bin",
            StateRawFile::FileName(QDateTime(QDate(2026, 12, 17), QTime(19, 5, 1))).toStdString());
  QTemporaryDir dir;
  StateRawFile file;
  ASSERT_TRUE(file.Open(dir.path(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), 16));
  const uint8_t samples[6] = {0x00, 0x00, 0x01, 0x00, 0x00, 0x02};
  ASSERT_TRUE(file.Append(samples, 3));
  ASSERT_TRUE(file.Close());
  QFile in(dir.filePath("State_20260102_030405.bin"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(QByteArray::fromHex("000001000002"), in.readAll());

  StateRawFile bad;
  EXPECT_FALSE(bad.Open(dir.filePath("missing/deeper"), QDateTime::currentDateTime(), 16));
  EXPECT_FALSE(bad.Append(samples, 1));
}
