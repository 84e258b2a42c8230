// The I3C trigger: the model's counts and blocks, the condition editor
// (CCC list, SDR, HDR and ENTDAA data), the page with its timing dialog,
// the single-trigger dialog, and the page kit's invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i3c/I3C_SingleTrigDlg.h"
#include "trigger/i3c/I3C_TrigObjWidget.h"
#include "trigger/i3c/I3C_Trigger.h"
#include "trigger/i3c/I3cCccList.h"
#include "trigger/i3c/I3cTrademarkText.h"
#include "trigger/i3c/cSetI3CTimingViolationDlg.h"
#include "trigger/protocol/i3c/I3C_ClauseStruct.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"

namespace L = I2CTriggerLayout;

namespace {

LaTrigRecord ResetI3C(int64_t rate = 200000000) {
  LaTrigRecord r;
  r.Clear();
  I3C_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, 0);
  r.setSampleRate(uint64_t(rate));
  return r;
}

I3C_TrigObjWidget* EditorOf(I3C_Trigger& page, int i) { return page.Model()->Condition(i)->Editor(); }

}  // namespace

TEST(I3CTriggerModel, LimitsAndBlocksWithoutAnEditor) {
  LaTrigRecord r = ResetI3C(100000000);
  I3C_ClauseStruct m(&r);
  m.Convert(false);
  m.timingViolation = true;
  m.timingLimit[0] = 800;
  I3C_TrigObj* c = m.Condition(2);
  const uint8_t value[4] = {0x11, 0x22, 0x33, 0x44};
  const uint8_t mask[4] = {0xFF, 0x00, 0xFF, 0x00};
  std::memcpy(c->dataValue, value, 4);
  std::memcpy(c->dataMask, mask, 4);
  c->offset = 254;
  m.SetTrigKind(100);
  m.Convert(true);
  const uint8_t* b = m.record().bytes + L::kConditions + 2 * L::kConditionSize;
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(b[14], 0xFF);
  EXPECT_EQ(b[15], 0x00);
  EXPECT_EQ(b[16], 0xFF);
  EXPECT_EQ(b[10], 0x11);
  EXPECT_EQ(b[12], 0x33);
  EXPECT_EQ(b[8], 255) << "offset + 3 is held at 255, not wrapped";
  EXPECT_EQ(LeBytes::Get16(m.record().bytes + L::kLimits), 400);
  I3C_ClauseStruct back(&m.record());
  back.Convert(false);
  EXPECT_EQ(back.timingLimit[0], 800);
  // At 400 MHz the words are counted too, never left stale.
  LaTrigRecord fast = ResetI3C(400000000);
  I3C_ClauseStruct f(&fast);
  f.timingViolation = true;
  f.timingLimit[7] = 60;
  f.Convert(true);
  EXPECT_EQ(LeBytes::Get16(f.record().bytes + L::kLimits + 14), 120);
}

TEST(I3CTriggerPage, ResetRecordImageAndFreshDefaults) {
  LaTrigRecord r = ResetI3C();
  I3C_Trigger page(&r, nullptr, 16, nullptr);
  std::unique_ptr<uint8_t[]> image(page.BuildCmd());
  EXPECT_EQ(image[145], 0x10);
  EXPECT_EQ(image[144], 0x20);
  EXPECT_EQ(image[8], 0);
  EXPECT_EQ(image[9], 1);
  EXPECT_EQ(page.spSCK->maximum(), 15);
  EXPECT_TRUE(page.raLaPort->isChecked());
  EXPECT_FALSE(page.ckTE[0]->isChecked());
  EXPECT_FALSE(page.notice->isVisible());
  EXPECT_EQ(page.notice->text(), I3cTrademarkText());
  page.ckReadDdrNackErr->setChecked(true);
  page.Model()->timingLimit[2] = 10;
  QTest::mouseClick(page.bnDefault, Qt::LeftButton);
  EXPECT_FALSE(page.ckReadDdrNackErr->isChecked());
  EXPECT_EQ(page.Model()->timingLimit[2], 10);
  EXPECT_TRUE(MipiNoticeText(true).endsWith("\n" + I3cTrademarkText()));
  EXPECT_TRUE(MipiNoticeText(true).contains(QChar(169)));
}

TEST(I3CTriggerPage, CccListRows) {
  const QStringList rows = I3cCccList::Rows();
  ASSERT_EQ(rows.size(), I3cCccList::kRows);
  EXPECT_EQ(rows[0], "XXh" + QString(23, ' '));
  EXPECT_EQ(rows[1], "00h ENEC (Broadcast)");
  EXPECT_EQ(rows[8], "07h ENTDAA(Broadcast)");
  EXPECT_EQ(rows[14], "0Dh MIPI Reserved         ");
  EXPECT_EQ(rows[34], "21h ENTHDR1(Broadcast)");
  EXPECT_EQ(rows[0x62], "61h Vendor Extension (Broadcast)");
  EXPECT_EQ(rows[0x9F], "9Eh MIPI Sensor WG Reserved");
  EXPECT_EQ(rows[0xC1], "C0h MIPI Reserved for other WG's");
  EXPECT_EQ(rows[256], "FFh MIPI Sensor WG Reserved");
  EXPECT_EQ(rows[257], "All Broadcast CCC");
  EXPECT_EQ(rows[258], "All Direct CCC");
}

TEST(I3CTriggerPage, ConditionsRoundTripThroughTheRecord) {
  LaTrigRecord r = ResetI3C();
  {
    I3C_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    // Condition 0 of the default state: a private write to 52h with two data bytes.
    I3C_TrigObjWidget* w = EditorOf(page, 0);
    w->edAddr_Value->setText("52h");
    w->cbAddr_RW->setCurrentIndex(2);
    w->cbAddr_ACK->setCurrentIndex(1);
    w->edData_Value[0]->setText("12h");
    w->edData_Value[1]->setText("3Xh");
    w->cbData_ACK[1]->setCurrentIndex(2);
    w->raFixOfs->click();
    w->spOffset->setValue(4);
    EXPECT_TRUE(page.bnOK->isEnabled());
    w->edData_Value[3]->setText("123h");
    EXPECT_FALSE(page.bnOK->isEnabled());
    w->edData_Value[3]->setText("XXh");
    ASSERT_TRUE(page.bnOK->isEnabled());
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  const uint8_t* b = r.bytes + L::kConditions;
  EXPECT_EQ(b[0] & 3, 1);
  EXPECT_EQ(b[1], 0xA4);
  EXPECT_EQ(b[4], 0xFF);
  EXPECT_EQ(b[7], 0x10);
  EXPECT_EQ(b[8], 4 + 2);
  EXPECT_EQ(b[11], 0x12);
  EXPECT_EQ(b[12], 0x30);
  EXPECT_EQ(b[15], 0xFF);
  EXPECT_EQ(b[16], 0xF0);
  I3C_Trigger page(&r, nullptr, 16, nullptr);
  I3C_TrigObjWidget* w = EditorOf(page, 0);
  EXPECT_EQ(w->edAddr_Value->text(), "52h");
  EXPECT_EQ(w->cbAddr_RW->currentIndex(), 2);
  EXPECT_EQ(w->edData_Value[1]->text().toUpper(), "3XH");
  EXPECT_EQ(w->cbData_ACK[1]->currentIndex(), 2);
  EXPECT_TRUE(w->raFixOfs->isChecked());
  EXPECT_EQ(w->spOffset->value(), 4);
}

TEST(I3CTriggerPage, HdrAndEntdaaConditions) {
  LaTrigRecord r = ResetI3C();
  I3C_Trigger page(&r, nullptr, 16, nullptr);
  I3C_TrigObj* hdr = page.Model()->Condition(0);
  I3C_TrigObjWidget* w = hdr->Editor();
  w->cbCCC->setCurrentIndex(33);
  EXPECT_TRUE(w->gbData->isHidden());
  EXPECT_EQ(w->edAddr_Value->text(), "7Eh");
  w->edData_HDR->setText("12X4h");
  w->cbPreamble_HDR->setCurrentIndex(2);
  w->raFixOfs_HDR->click();
  w->spOffset_HDR->setValue(3);
  w->SaveToObject();
  EXPECT_EQ(hdr->headerCount, 2);
  EXPECT_EQ(hdr->headerValue[1], 0x20);
  EXPECT_EQ(hdr->dataValue[0], 0x12);
  EXPECT_EQ(hdr->dataMask[1], 0x0F);
  EXPECT_EQ(hdr->tBitValue, 8);
  EXPECT_EQ(hdr->tBitCare, 12);
  EXPECT_EQ(hdr->offset, 6);

  I3C_TrigObj* id = page.Model()->Condition(1);
  I3C_TrigObjWidget* e = id->Editor();
  e->cbCCC->setCurrentIndex(I3C_TrigObjWidget::kEntdaaRow);
  EXPECT_EQ(e->gbData->title(), "Data (ENTDAA)");
  EXPECT_TRUE(e->cbData_ACK[0]->isHidden());
  const char* bytes[4] = {"12h", "34h", "56h", "78h"};
  for (int k = 0; k < 4; ++k) e->edData_Value[k]->setText(bytes[k]);
  e->raFixOfs->click();  // must not throw the typed bytes away
  EXPECT_EQ(e->edData_Value[2]->text(), "56h");
  e->SaveToObject();
  EXPECT_TRUE(id->entdaa);
  const uint32_t v = 0x12345678u;
  EXPECT_EQ(id->dataValue[0], uint8_t(v >> 24));
  EXPECT_EQ(id->dataValue[1], uint8_t(v >> 15));
  EXPECT_EQ(id->dataValue[2], uint8_t(v >> 6));
  EXPECT_EQ(id->dataValue[3], uint8_t(v << 3));
  EXPECT_EQ(id->tBitValue, uint8_t(((v >> 23) & 1) << 3 | ((v >> 14) & 1) << 2 | ((v >> 5) & 1) << 1));
  for (int k = 0; k < 4; ++k) e->edData_Value[k]->setText("XXh");
  e->LoadFromObject();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e->edData_Value[k]->text(), bytes[k]) << k;
  // In condition 0, ENTDAA has no data.
  w->cbCCC->setCurrentIndex(I3C_TrigObjWidget::kEntdaaRow);
  EXPECT_FALSE(w->gbData->isEnabled());
}

TEST(I3CTimingViolationDialog, FreshReopenAndRange) {
  LaTrigRecord r = ResetI3C();
  I3C_ClauseStruct m(&r);
  const QStringList fresh{"800", "800", "50", "50", "800", "2500", "800", "300"};
  {
    cSetI3CTimingViolationDlg dlg(&m, nullptr);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(dlg.edit[k]->text(), fresh[k]);
    EXPECT_EQ(dlg.check[0]->text(), "t_SUSTA/tCBSr");
    dlg.check[7]->click();
    dlg.edit[7]->setText("286700");
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
  }
  EXPECT_TRUE(m.timingViolation);
  EXPECT_EQ(m.timingLimit[7], 57340);
  cSetI3CTimingViolationDlg dlg(&m, nullptr);
  EXPECT_EQ(dlg.edit[3]->text(), "25");
  EXPECT_EQ(dlg.edit[7]->text(), "286700");
  EXPECT_TRUE(dlg.check[7]->isChecked());
}

TEST(I3CSingleTrigDialog, LoadsStoresAndRefusesInvalidText) {
  uint8_t block[18] = {};
  block[0] = 2;
  block[1] = 0xFC;  // 7Eh Write
  block[2] = 0x07;
  block[4] = 0xFF;
  block[5] = 0xFF;
  uint8_t ext[128] = {};
  ext[17] = 0x07;  // cccIndex
  {
    I3C_SingleTrigDlg dlg(block, ext, nullptr);
    EXPECT_EQ(dlg.Condition()->Editor()->cbCCC->currentIndex(), 0) << "not configured: defaults";
  }
  ext[119] = 1;
  I3C_SingleTrigDlg dlg(block, ext, nullptr);
  I3C_TrigObjWidget* w = dlg.Condition()->Editor();
  EXPECT_EQ(w->cbCCC->currentText(), "07h ENTDAA(Broadcast)");
  EXPECT_EQ(w->edAddr_Value->text(), "7Eh");
  EXPECT_EQ(w->cbAddr_RW->currentIndex(), 2);
  w->cbCCC->setCurrentIndex(0x11);  // 10h, SDR data
  w->edData_Value[0]->setText("AAh");
  w->edData_Value[1]->setText("5Xh");
  w->edData_Value[2]->setText("1FFh");
  EXPECT_FALSE(dlg.bnOK->isEnabled());
  w->edData_Value[2]->setText("XXh");
  ASSERT_TRUE(dlg.bnOK->isEnabled());
  QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.condBlock[8], 2);
  EXPECT_EQ(dlg.condBlock[11], 0xAA);
  EXPECT_EQ(dlg.condBlock[12], 0x50);
  EXPECT_EQ(dlg.condBlock[15], 0xFF);
  EXPECT_EQ(dlg.condBlock[16], 0xF0);
  EXPECT_EQ(dlg.condBlock[2], 0x10);
  EXPECT_EQ(dlg.condExt[119] & 1, 1) << "the enabled flag travels through";
  EXPECT_EQ(LeBytes::Get16(dlg.condExt + 17), 0x10);
}

TEST(I3CTriggerPage, PageKitInvariantsHoldAtEveryRate) {
  ProtocolPageKit kit{
      "I3C",
      I3C_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new I3C_Trigger(r, nullptr, channels, parent);
      },
      2,
      {{L::kImageSent, L::kSentBegin, L::kSentLength}},
      {{0, 8}, {24, 28}, {32, 40}, {48, 112}, {113, 169}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<I3C_Trigger*>(p);
        I3C_TrigObjWidget* w = EditorOf(*page, 0);
        w->cbCCC->setCurrentIndex(0x92);  // 91h GETACCCR
        w->edData_Value[0]->setText("5Ah");
        page->ckTE[3]->setChecked(true);
        page->Model()->timingViolation = true;
        page->Model()->timingLimit[1] = 160;
        page->Model()->timingLimit[4] = 3;
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
