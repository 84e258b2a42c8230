// The SPI settings dialog and its mode pages, driven offscreen by object
// name as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstring>

#include "PluginMsgInfo.h"
#include "SpiModePage.h"
#include "SpiSettings.h"
#include "SpiTimingPicture.h"
#include "ZqSPI64Api.h"
#include "ZqSpinBox.h"
#include "cZqDlgSPIQt.h"

namespace {

class SpiDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
    OfferExternalClock(true);
  }
  void TearDown() override { OfferExternalClock(false); }

  static void OfferExternalClock(bool offer) {
    int32_t values[16] = {offer ? 7 : -1, -1};
    SetMsgInfo(kMsgValueList, values);
  }

  template <typename W>
  static W* Find(QWidget* dialog, const char* name) {
    W* widget = dialog->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void Ok(QWidget* dialog) { QTest::mouseClick(Find<QPushButton>(dialog, "m_bnOK"), Qt::LeftButton); }
  static void SelectType(QWidget* dialog, int type) {
    Find<QComboBox>(dialog, "m_CB_SPITYPE")->setCurrentIndex(type);
  }
  // The page of a type, as the dialog shows it.
  static QWidget* Page(cZqDlgSPIQt& dialog, int type) { return dialog.Page(type); }

  _PLUGINCFG cfg;
};

TEST_F(SpiDialog, TitlePicturesAndButtonIconsComeFromTheCommonResources) {
  cZqDlgSPIQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.windowTitle(), "SPI Settings");
  for (const char* name : {"label_4", "label_2", "label_3"})
    EXPECT_FALSE(Find<QLabel>(&dialog, name)->pixmap(Qt::ReturnByValue).isNull()) << name;
  for (const char* name : {"m_bnDefault", "m_bnOK", "m_bnCancel"})
    EXPECT_FALSE(Find<QPushButton>(&dialog, name)->icon().isNull()) << name;
}

TEST_F(SpiDialog, GuardTimeIsStoredModulo16384WithItsUnit) {
  struct Case {
    int type;
    const char* guard;
    int unitClicks;
    uint32_t stored;
    uint32_t unit;
  };
  for (const Case& c : {Case{2, "20000", 0, 3616, 0}, Case{3, "300", 1, 300, 1}, Case{2, "abc", 2, 0, 2},
                        Case{3, "16383", 4, 16383, 0}}) {
    SCOPED_TRACE(c.guard);
    DefaultSettings(&cfg);
    cZqDlgSPIQt dialog(nullptr, &cfg);
    SelectType(&dialog, c.type);
    QWidget* page = Page(dialog, c.type);
    EXPECT_TRUE(page->isVisible() || !dialog.isVisible());
    Find<QLineEdit>(page, "m_ED_IDLETIME")->setText(c.guard);
    for (int i = 0; i < c.unitClicks; ++i)
      QTest::mouseClick(Find<QPushButton>(page, "m_BTN_TIME_UNIT"), Qt::LeftButton);
    Ok(&dialog);
    EXPECT_EQ(cfg.dialogResult, 1);
    EXPECT_EQ((spi::RangeWord(&cfg) >> 16) & 0x3FFF, c.stored);
    EXPECT_EQ(spi::RangeWord(&cfg) >> 30, c.unit);
  }
}

TEST_F(SpiDialog, GuardTimeAndUnitShowAndSurviveOnBothGuardPages) {
  spi::SetRangeWord(&cfg, (spi::RangeWord(&cfg) & 0xFFFF) | (5u << 16) | (2u << 30));
  for (int type : {2, 3}) {
    cZqDlgSPIQt dialog(nullptr, &cfg);
    SelectType(&dialog, type);
    QWidget* page = Page(dialog, type);
    EXPECT_EQ(Find<QLineEdit>(page, "m_ED_IDLETIME")->text(), "5");
    QPushButton* unit = Find<QPushButton>(page, "m_BTN_TIME_UNIT");
    EXPECT_EQ(unit->text(), "ms");
    const char* cycle[4] = {"s", "ns", "us", "ms"};
    for (const char* text : cycle) {
      QTest::mouseClick(unit, Qt::LeftButton);
      EXPECT_EQ(unit->text(), text);
    }
    Ok(&dialog);
    EXPECT_EQ(spi::RangeWord(&cfg) >> 16, 5u | (2u << 14));
  }
}

TEST_F(SpiDialog, WordSizes36To40SurviveOkAndReopen) {
  for (int size = 36; size <= 40; ++size) {
    {
      cZqDlgSPIQt dialog(nullptr, &cfg);
      Find<ZqSpinBox>(&dialog, "m_SP_WORDSIZE")->setValue(size);
      Ok(&dialog);
    }
    EXPECT_EQ(spi::WordSize(&cfg), size);
    EXPECT_TRUE(spi::ReportWord(&cfg) & spi::kRptSizeHigh);
    cZqDlgSPIQt reopened(nullptr, &cfg);
    EXPECT_EQ(Find<ZqSpinBox>(&reopened, "m_SP_WORDSIZE")->value(), size);
    EXPECT_EQ(Find<ZqSpinBox>(&reopened, "m_SP_WORDSIZE")->text(), QString(" %1 bit").arg(size));
  }
}

TEST_F(SpiDialog, ExternalClockLimitsTheTypesAndLowersTheChannelCount) {
  spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) & ~0x0030));  // type 0
  cZqDlgSPIQt dialog(nullptr, &cfg);
  QComboBox* type = Find<QComboBox>(&dialog, "m_CB_SPITYPE");
  QCheckBox* external = Find<QCheckBox>(&dialog, "m_CK_EXTSCK");
  ASSERT_EQ(type->currentIndex(), 0);
  ASSERT_FALSE(external->isHidden());
  QTest::mouseClick(external, Qt::LeftButton);
  EXPECT_TRUE(external->isChecked());
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), "3 Wire-SPI");
  EXPECT_FALSE(Find<ZqSpinBox>(&dialog, "m_SP_SCK")->isEnabled());
  QTest::mouseClick(external, Qt::LeftButton);
  ASSERT_EQ(type->count(), 4);
  EXPECT_EQ(type->itemText(2), "3 Wire-SPI(Unused Chip Select)");
  EXPECT_EQ(type->itemText(3), "2 Wire-SPI(Unused Chip Select)");
  QTest::mouseClick(external, Qt::LeftButton);
  Ok(&dialog);
  EXPECT_EQ(spi::Type(&cfg), 1);
  EXPECT_TRUE(spi::Options(&cfg) & spi::kOptExternalClock);
  EXPECT_EQ(cfg.channelsInUse, 2) << "type 1 with the external clock";
}

TEST_F(SpiDialog, TypesWithoutChipSelectNeverKeepTheExternalClock) {
  struct Case {
    int type;
    int channels;
  };
  for (const Case& c : {Case{2, 3}, Case{3, 2}}) {
    spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptExternalClock));
    cZqDlgSPIQt dialog(nullptr, &cfg);
    QCheckBox* external = Find<QCheckBox>(&dialog, "m_CK_EXTSCK");
    ASSERT_TRUE(external->isChecked());
    QTest::mouseClick(external, Qt::LeftButton);
    SelectType(&dialog, c.type);
    EXPECT_FALSE(external->isEnabled());
    Ok(&dialog);
    EXPECT_EQ(spi::Type(&cfg), c.type);
    EXPECT_FALSE(spi::Options(&cfg) & spi::kOptExternalClock);
    EXPECT_FALSE(spi::Options(&cfg) & spi::kOptCsPresent);
    EXPECT_EQ(cfg.channelsInUse, c.channels);
  }
}

TEST_F(SpiDialog, AHostWithoutExternalClockHidesTheChoiceAndClearsIt) {
  OfferExternalClock(false);
  spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptExternalClock));
  cZqDlgSPIQt dialog(nullptr, &cfg);
  EXPECT_TRUE(Find<QCheckBox>(&dialog, "m_CK_EXTSCK")->isHidden());
  EXPECT_FALSE(spi::Options(&cfg) & spi::kOptExternalClock) << "cleared on opening";
}

TEST_F(SpiDialog, ANeverSavedRecordOpensWithDefaultsAndCancelKeepsIt) {
  std::memset(&cfg, 0, sizeof cfg);
  cfg.deviceChannelCount = 32;
  spi::SetChannel(&cfg, 0, 4);
  spi::SetChannel(&cfg, 1, 4);
  spi::SetChannel(&cfg, 2, 4);
  const _PLUGINCFG before = cfg;
  cZqDlgSPIQt dialog(nullptr, &cfg);
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CB_SPITYPE")->currentText(), "3 Wire-SPI");
  EXPECT_EQ(Find<ZqSpinBox>(&dialog, "m_SP_WORDSIZE")->value(), 8);
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CB_SHOW_COLUMN")->currentText(), "16");
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CBCOLOR1")->currentIndex(), 3);
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CBCOLOR2")->currentIndex(), 5);
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CB_BITORDER")->currentText(), "MSB First");
  EXPECT_EQ(Find<QLineEdit>(Page(dialog, 1), "m_3WIRE_ED_WR")->text(), "8");
  EXPECT_EQ(Find<QLineEdit>(Page(dialog, 2), "m_ED_IDLETIME")->text(), "300");
  EXPECT_EQ(Find<QComboBox>(Page(dialog, 0), "m_CB_MISO")->currentText(), "Falling");
  QTest::mouseClick(Find<QPushButton>(&dialog, "m_bnCancel"), Qt::LeftButton);
  EXPECT_EQ(cfg.dialogResult, 2);
  _PLUGINCFG expected = before;
  expected.dialogResult = 2;
  EXPECT_EQ(std::memcmp(&cfg, &expected, sizeof cfg), 0);
}

TEST_F(SpiDialog, OkWritesTheReportWordAndKeepsItsOtherBits) {
  // Bit 9 clear and bit 6 set: 16 columns shown; OK writes bit 9 and 15.
  spi::SetReportWord(&cfg, (spi::ReportWord(&cfg) & ~0x3E00u) | 0x40u);
  cZqDlgSPIQt dialog(nullptr, &cfg);
  EXPECT_EQ(Find<QComboBox>(&dialog, "m_CB_SHOW_COLUMN")->currentText(), "16");
  Find<QCheckBox>(&dialog, "m_CK_SHOWDILE")->setChecked(false);
  Ok(&dialog);
  const uint32_t report = spi::ReportWord(&cfg);
  EXPECT_TRUE(report & spi::kRptRowWords);
  EXPECT_EQ((report >> 10) & 0xF, 15u);
  EXPECT_TRUE(report & spi::kRptSixteenPerRow) << "bit 6 kept";
  EXPECT_FALSE(report & spi::kRptShowIdle);
  EXPECT_EQ(report >> 16, 2u) << "latency kept";
  EXPECT_TRUE(spi::Options(&cfg) & spi::kOptLayout);
}

TEST_F(SpiDialog, FourWirePageWritesItsChannelsEdgesAndShowChoice) {
  cZqDlgSPIQt dialog(nullptr, &cfg);
  SelectType(&dialog, 0);
  QWidget* page = Page(dialog, 0);
  Find<ZqSpinBox>(page, "m_SP_SS")->setValue(5);
  Find<ZqSpinBox>(page, "m_SP_MOSI")->setValue(6);
  Find<ZqSpinBox>(page, "m_SP_MISO")->setValue(7);
  Find<ZqSpinBox>(&dialog, "m_SP_SCK")->setValue(8);
  Find<QComboBox>(page, "m_CB_SSEDGE")->setCurrentIndex(0);
  Find<QComboBox>(page, "m_CB_MOSI")->setCurrentIndex(1);
  Find<QComboBox>(page, "m_CB_MISO")->setCurrentIndex(0);
  Find<QComboBox>(page, "m_CB_SHOWDATA")->setCurrentIndex(1);
  Ok(&dialog);
  EXPECT_EQ(spi::Channel(&cfg, 0), 5);
  EXPECT_EQ(spi::Channel(&cfg, 1), 6);
  EXPECT_EQ(spi::Channel(&cfg, 2), 7);
  EXPECT_EQ(spi::Channel(&cfg, 3), 8);
  EXPECT_EQ(cfg.channelsInUse, 4);
  const uint16_t options = spi::Options(&cfg);
  EXPECT_FALSE(options & spi::kOptCsActiveLow);
  EXPECT_TRUE(options & spi::kOptSdiFalling);
  EXPECT_FALSE(options & spi::kOptSdoFalling);
  EXPECT_EQ(spi::ShowDataMode(&cfg), 1);
  EXPECT_TRUE(options & spi::kOptCsPresent);
}

TEST_F(SpiDialog, PhaseLengthsAreStoredModulo65536) {
  cZqDlgSPIQt dialog(nullptr, &cfg);
  SelectType(&dialog, 1);
  QWidget* page = Page(dialog, 1);
  QGroupBox* framing = Find<QGroupBox>(page, "m_3WIRE_CB_FULL_DUPLEX");
  framing->setChecked(true);
  Find<QLineEdit>(page, "m_3WIRE_ED_WR")->setText("65537");
  Find<QLineEdit>(page, "m_3WIRE_ED_RD")->setText("12");
  Find<QLineEdit>(page, "m_3WIRE_ED_LC")->setText("x");
  Ok(&dialog);
  EXPECT_EQ(spi::WriteLength(&cfg), 1);
  EXPECT_EQ(spi::ReadLength(&cfg), 12);
  EXPECT_EQ(spi::LatencyLength(&cfg), 0);
  EXPECT_TRUE(spi::Options(&cfg) & spi::kOptPhases);
}

// An image of the given logical DPI.
QImage ImageAt(int dpi) {
  QImage image(300, 80, QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  return image;
}

TEST(SpiTimingPicture, RowsAndLabelsOfTheFourWirePicture) {
  QImage image = ImageAt(96);
  QPainter painter(&image);
  SpiTimingPicture picture;
  picture.Draw(&painter, QRect(0, 0, 300, 80), 0x00F | SpiTimingPicture::kCsActiveLow, 4, 0);
  painter.end();
  EXPECT_EQ(picture.RowHeight(), 10) << "96 DPI";
  EXPECT_EQ(picture.Labels(), (QStringList{"/CS", "SCK", "SDI", "SDO"}));
  // Rows 4 pixels apart (gap 3): tops 4, 17, 30, 43.
  EXPECT_EQ(picture.RowTops(), (QList<int>{4, 17, 30, 43}));
  // The red data marker at x = 88 (SDI rising), the SCK line high at its
  // first half period, white outside the drawing.
  EXPECT_EQ(image.pixelColor(88, 20), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(60, 17), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(295, 75), QColor(255, 255, 255));

  QImage second = ImageAt(96);
  QPainter p2(&second);
  picture.Draw(&p2, QRect(0, 0, 300, 80), 0x00F, 4, 3);
  p2.end();
  EXPECT_EQ(picture.Labels().first(), "CS") << "active high";
  EXPECT_EQ(second.pixelColor(94, 20), QColor(255, 0, 0)) << "delay 3 moves the marker 6 pixels";

  for (int dpi : {72, 120, 144}) {
    QImage other = ImageAt(dpi);
    QPainter p3(&other);
    picture.Draw(&p3, QRect(0, 0, 300, 80), 0x00F, 4, 0);
    EXPECT_EQ(picture.RowHeight(), 13) << dpi << " DPI";
  }
}

TEST_F(SpiDialog, PagesRedrawTheirPictureAsTheirChoicesChange) {
  cZqDlgSPIQt dialog(nullptr, &cfg);
  SpiModePage* page = dialog.Page(0);
  EXPECT_EQ(page->PictureFlags(), 0x00Fu | SpiTimingPicture::kCsActiveLow);
  Find<QComboBox>(page, "m_CB_MOSI")->setCurrentIndex(1);
  EXPECT_TRUE(page->PictureFlags() & SpiTimingPicture::kSdiFalling);
  EXPECT_FALSE(Find<QLabel>(page, "m_SPI_Wave")->pixmap(Qt::ReturnByValue).isNull());
  SpiModePage* twoWire = dialog.Page(3);
  QGroupBox* framing = Find<QGroupBox>(twoWire, "m_2WIRE_CB_FULL_DUPLEX");
  EXPECT_TRUE(twoWire->PictureFlags() & SpiTimingPicture::kSda);
  framing->setChecked(true);
  EXPECT_TRUE(twoWire->PictureFlags() & SpiTimingPicture::kSdaPhases);
}

}  // namespace
