#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "dso/dialogs/DsoStackMenu.h"
#include "dso/dialogs/cLaSetDsoStackDlg.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"
#include "dso/link/CurrentStackDso.h"
#include "dso/link/StackDso.h"

namespace {

class cLaSetDsoStackDlgTest : public DsoDialogTestBench {
 protected:
  template <class T>
  static T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void writeStackIp(const QByteArray& text) {
    QFile file(cLaSetDsoStackDlg::StackIpFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  static void selectBrand(QWidget& dialog, const QString& text) {
    auto* combo = child<QComboBox>(dialog, "cbDSOBrand");
    combo->setCurrentIndex(combo->findText(text));
  }
};

TEST_F(cLaSetDsoStackDlgTest, LoadsTheLastTestedAddressOnlyFromFourNumbers) {
  struct Case {
    const char* line;
    int expected[4];
  };
  const Case cases[] = {
      {"10.0.0.7", {10, 0, 0, 7}},  {"10.0.0.7\nmore", {10, 0, 0, 7}}, {"10..0.7", {10, 0, 0, 7}},
      {"10.0.0", {192, 168, 1, 3}}, {"10.0.0.7.1", {192, 168, 1, 3}},  {"10.0.x.7", {192, 168, 1, 3}},
      {"", {192, 168, 1, 3}},       {"1 0.0.0.7", {192, 168, 1, 3}},
  };
  for (const Case& c : cases) {
    writeStackIp(c.line);
    cLaSetDsoStackDlg dialog{DsoStackSettings()};
    dialog.LoadDsoStackSettings();
    const int* address = dialog.Settings().address;
    const int expectedEmpty[4] = {10, 0, 0, 7};
    const int* expected = std::string(c.line) == "10..0.7" ? expectedEmpty : c.expected;
    if (std::string(c.line) == "10..0.7") {
      EXPECT_EQ(address[1], 0);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(address[i], expected[i]) << c.line << " octet " << i;
  }
  QFile::remove(cLaSetDsoStackDlg::StackIpFilePath());
  cLaSetDsoStackDlg missing{DsoStackSettings()};
  missing.LoadDsoStackSettings();
  EXPECT_EQ(missing.Settings().address[0], 192);
}

TEST_F(cLaSetDsoStackDlgTest, TypingADotMovesOnAndLettersAreDropped) {
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "Rohde & Schwarz");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* first = child<QLineEdit>(dialog, "ed1stIP");
  auto* second = child<QLineEdit>(dialog, "ed2ndIP");
  auto* fourth = child<QLineEdit>(dialog, "ed4thIP");
  first->setFocus();
  first->clear();
  QTest::keyClicks(first, "192.");
  EXPECT_EQ(first->text(), "192");
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(second->selectedText(), second->text());
  fourth->setFocus();
  fourth->clear();
  QTest::keyClicks(fourth, "1a2");
  EXPECT_EQ(fourth->text(), "12");
  // The last field does not move on; its dot is dropped like a letter.
  QTest::keyClicks(fourth, ".");
  EXPECT_EQ(fourth->text(), "12");
  EXPECT_TRUE(fourth->hasFocus());
}

TEST_F(cLaSetDsoStackDlgTest, EachBrandChoosesItsConnectionType) {
  struct Case {
    const char* brand;
    bool groupEnabled, tcp, connectEnabled;
  };
  const Case cases[] = {
      {"Rohde & Schwarz", true, true, true}, {"Keysight", true, false, true},
      {"Tektronix", true, false, true},      {"Telvo", false, false, true},
      {"GwInstek", false, false, true},      {"Emulation", false, false, false},
  };
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  for (const Case& c : cases) {
    selectBrand(dialog, c.brand);
    EXPECT_EQ(child<QGroupBox>(dialog, "gpConnectionType")->isEnabled(), c.groupEnabled) << c.brand;
    EXPECT_EQ(child<QRadioButton>(dialog, "rdEthernet")->isChecked(), c.tcp) << c.brand;
    EXPECT_EQ(child<QRadioButton>(dialog, "rdUSB")->isChecked(), !c.tcp) << c.brand;
    const bool editable = c.tcp && std::string(c.brand) != "Emulation";
    EXPECT_EQ(child<QLineEdit>(dialog, "ed3rdIP")->isEnabled(), editable) << c.brand;
    EXPECT_EQ(child<QPushButton>(dialog, "bnDsoConnect")->isEnabled(), c.connectEnabled) << c.brand;
  }
  // The user's choice of interface holds until the brand changes.
  selectBrand(dialog, "Keysight");
  QTest::mouseClick(child<QRadioButton>(dialog, "rdEthernet"), Qt::LeftButton);
  EXPECT_TRUE(child<QLineEdit>(dialog, "ed1stIP")->isEnabled());
}

TEST_F(cLaSetDsoStackDlgTest, OverridesOnlyOnTheGenericRoute) {
  for (const bool generic : {false, true}) {
    UseRoute(generic);
    if (generic) {
      QString error;
      ASSERT_TRUE(StoreFlowChannelCount(8, 3, error));
      ASSERT_TRUE(StoreFlowSampleFormat(8, 2, error));
    }
    cLaSetDsoStackDlg dialog{DsoStackSettings()};
    selectBrand(dialog, "Tektronix");
    auto* spin = child<QSpinBox>(dialog, "sbDSOChannels");
    EXPECT_EQ(spin->isEnabled(), generic);
    EXPECT_EQ(child<QCheckBox>(dialog, "ckSampleFormatManual")->isEnabled(), generic);
    EXPECT_EQ(child<QComboBox>(dialog, "cbSampleFormat")->isEnabled(), generic);
    if (generic) {
      EXPECT_EQ(spin->value(), 3);
      EXPECT_EQ(child<QComboBox>(dialog, "cbSampleFormat")->currentText(), "Signed");
    } else {
      EXPECT_EQ(spin->text(), "Auto");
      EXPECT_EQ(spin->toolTip(),
                "Only the generic DSO Stack reads this. Switch with Advanced Settings to use it.");
    }
  }
}

TEST_F(cLaSetDsoStackDlgTest, OkStoresChangedOverridesAndEmulationDisconnects) {
  UseRoute(true);
  DsoStackSettings connected;
  connected.brand = 8;
  connected.connected = true;
  connected.tested = true;
  connected.modelText = "MSO54";
  cLaSetDsoStackDlg dialog(connected);
  EXPECT_EQ(child<QLabel>(dialog, "lbDSOModel")->text(), "MSO54");
  child<QSpinBox>(dialog, "sbDSOChannels")->setValue(4);
  QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.OverridesChanged());
  EXPECT_EQ(StoredFlowChannelCount(8), 4);
  EXPECT_TRUE(dialog.Settings().connected);
  EXPECT_EQ(dialog.Settings().brand, 8);

  cLaSetDsoStackDlg again(connected);
  selectBrand(again, "Emulation");
  QTest::mouseClick(child<QPushButton>(again, "okButton"), Qt::LeftButton);
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_FALSE(again.Settings().connected);
  EXPECT_FALSE(again.Settings().tested);
  EXPECT_EQ(again.Settings().brand, 0);
  EXPECT_FALSE(again.OverridesChanged());
}

TEST_F(cLaSetDsoStackDlgTest, LegacyTestWithoutDriversFindsNoOscilloscope) {
  UseRoute(false);
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "Tektronix");
  CatchNextBox();
  QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
  EXPECT_EQ(boxTitle, "Stack");
  EXPECT_EQ(boxText, "Can't find the DSO!!");
  EXPECT_FALSE(QFile::exists(cLaSetDsoStackDlg::StackIpFilePath()));
  QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog.Settings().connected);
  EXPECT_EQ(dialog.Settings().brand, 0);  // a brand not tested leaves the settings as they were
}

TEST_F(cLaSetDsoStackDlgTest, LegacyTestConnectsATektronixAndShowsItsModelWithTheTriggerInput) {
  UseRoute(false);
  SimScopeOptions options;
  options.brand = 8;
  options.channels = 8;
  options.identity = "TEKTRONIX,MSO58,C1,CF:91.1CT FV:1.0";
  SimScope& scope = StartScope(options);
  WriteAliases({"USB0::0x0699::0x0522::C1::INSTR = " + Endpoint(scope)});
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "Tektronix");
  {
    NoModalExpected noBox;
    QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
    EXPECT_FALSE(noBox.Shown());
  }
  EXPECT_EQ(child<QLabel>(dialog, "lbDSOModel")->text(), "MSO58,TrigIn @ CH8");
  ASSERT_NE(CurrentStackDso(), nullptr);
  EXPECT_EQ(CurrentStackDso()->GetChannelCount(), 8);
}

TEST_F(cLaSetDsoStackDlgTest, LegacyTestConnectsTheMakersOwnOscilloscopeAndLeavesItsDriver) {
  UseRoute(false);
  SimScopeOptions options;
  options.brand = 1;
  options.channels = 4;
  options.identity = "TELVO-DK-3100A,TVS1,V2";
  SimScope& scope = StartScope(options);
  ::setenv("ZQ_VISA_ADDRESS", QString("127.0.0.1:%1").arg(scope.Port()).toLatin1().constData(), 1);
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "Telvo");
  {
    NoModalExpected noBox;
    QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
    EXPECT_FALSE(noBox.Shown());
  }
  EXPECT_EQ(child<QLabel>(dialog, "lbDSOModel")->text(), "DK-3100A");
  EXPECT_EQ(dialog.ModelNumber(), 9);
  ASSERT_NE(CurrentStackDso(), nullptr);
  EXPECT_EQ(CurrentStackDso()->GetChannelCount(), 4);
  EXPECT_TRUE(QFile::exists(cLaSetDsoStackDlg::StackIpFilePath()));
  QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(dialog.Settings().connected);
  EXPECT_EQ(dialog.Settings().brand, 1);
  EXPECT_EQ(dialog.Settings().channelCount, 4);

  // Nobody there: the driver is dropped with the message of its code.
  ::setenv("ZQ_VISA_ADDRESS", "127.0.0.1:1", 1);
  ReplaceCurrentStackDso(nullptr, 0);
  cLaSetDsoStackDlg again{DsoStackSettings()};
  selectBrand(again, "Telvo");
  CatchNextBox();
  QTest::mouseClick(child<QPushButton>(again, "bnDsoConnect"), Qt::LeftButton);
  EXPECT_EQ(boxText, "Can't find the VISA!!");
  EXPECT_EQ(CurrentStackDso(), nullptr);
  EXPECT_TRUE(child<QLabel>(again, "lbDSOModel")->text().isEmpty());
}

TEST_F(cLaSetDsoStackDlgTest, GenericTestFindsASimulatedTektronixAndKeepsItsAddress) {
  UseRoute(true);
  SimScopeOptions options;
  options.answerBeyondChannels = false;
  SimScope& scope = StartScope(options);
  WriteAliases({"TCPIP::127.0.0.9::INSTR = " + Endpoint(scope), "TCPIP::127.0.0.8::INSTR = 127.0.0.1:1"});
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "Tektronix");
  QTest::mouseClick(child<QRadioButton>(dialog, "rdEthernet"), Qt::LeftButton);
  const char* octets[4] = {"127", "0", "0", "8"};
  const char* names[4] = {"ed1stIP", "ed2ndIP", "ed3rdIP", "ed4thIP"};
  for (int i = 0; i < 4; ++i) child<QLineEdit>(dialog, names[i])->setText(octets[i]);

  // Nothing listens at the first address.
  CatchNextBox();
  QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
  EXPECT_EQ(boxTitle, "Stack");
  EXPECT_FALSE(boxText.isEmpty());
  EXPECT_TRUE(child<QLabel>(dialog, "lbDSOModel")->text().isEmpty());
  EXPECT_FALSE(QFile::exists(cLaSetDsoStackDlg::StackIpFilePath()));

  child<QLineEdit>(dialog, "ed4thIP")->setText("9");
  QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
  EXPECT_EQ(child<QLabel>(dialog, "lbDSOModel")->text(), "MSO54");
  EXPECT_EQ(child<QSpinBox>(dialog, "sbDSOChannels")->text(), "Auto  (probed 2)");
  QFile file(cLaSetDsoStackDlg::StackIpFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("127.0.0.9"));
  QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  const DsoStackSettings& settings = dialog.Settings();
  EXPECT_TRUE(settings.connected);
  EXPECT_EQ(settings.brand, 8);
  EXPECT_EQ(settings.interface, 1);
  EXPECT_EQ(settings.modelText, "MSO54");
  EXPECT_EQ(settings.channelCount, 2);
  EXPECT_EQ(settings.address[3], 9);
  EXPECT_FALSE(dialog.OverridesChanged());
}

TEST_F(cLaSetDsoStackDlgTest, SwitchingTheRouteClosesTheDialog) {
  UseRoute(false);
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  WhenModalShown([](QWidget* route) {
    QTest::mouseClick(route->findChild<QRadioButton*>("rdV2"), Qt::LeftButton);
    QTest::mouseClick(route->findChild<QPushButton*>("okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(child<QPushButton>(dialog, "bnDsoStackRoute"), Qt::LeftButton);
  EXPECT_TRUE(dialog.RouteSwitched());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(UseDsoStackV2());
}

TEST_F(cLaSetDsoStackDlgTest, LegacyTestConnectsEachBrandsSimulatorAndShowsItsModel) {
  struct Case {
    int brand;
    const char* caption;
    const char* identity;
    int channels;
    const char* model;
  };
  const Case cases[] = {
      {2, "Agilent", "AGILENT TECHNOLOGIES,DSO-X 3034A,MY1,1.0", 4, "DSO-X 3034A"},
      {3, "GwInstek", "GW,GDS-2204E,P930116,V1.28", 4, "GDS-2204E"},
      {4, "HAMEG", "HAMEG,HMO 3034,012345678,05.886", 4, "HMO3034"},
      {5, "Keysight", "KEYSIGHT TECHNOLOGIES,DSO-X 3024A,MY59000001,07.50", 4, "DSO-X 3024A"},
      {6, "LeCroy", "LECROY,WR64XI,LCRY0001,8.5.1", 4, "WR64XI"},
      {7, "Rohde & Schwarz", "Rohde&Schwarz,RTB2002,1333.1005k02/102030,02.300", 2, "RTB2002"},
  };
  UseRoute(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ReplaceCurrentStackDso(nullptr, 0);
    SimScopeOptions options;
    options.brand = c.brand;
    options.identity = c.identity;
    options.channels = c.channels;
    SimScope& scope = StartScope(options, c.brand == 3);
    if (c.brand == 3)
      WriteComPorts({"COM4 = " + Pty(scope)});
    else
      WriteAliases({"USB0::0x0AAD::0x01D6::1::INSTR = " + Endpoint(scope)});
    cLaSetDsoStackDlg dialog{DsoStackSettings()};
    selectBrand(dialog, c.caption);
    auto* usb = child<QRadioButton>(dialog, "rdUSB");
    if (usb->isEnabled()) QTest::mouseClick(usb, Qt::LeftButton);
    {
      NoModalExpected noBox;
      QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
      EXPECT_FALSE(noBox.Shown());
    }
    EXPECT_EQ(child<QLabel>(dialog, "lbDSOModel")->text(), c.model);
    ASSERT_NE(CurrentStackDso(), nullptr);
    EXPECT_EQ(CurrentStackDsoBrand(), c.brand);
    EXPECT_EQ(CurrentStackDso()->GetChannelCount(), c.channels);
    QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Settings().connected);
    EXPECT_EQ(dialog.Settings().brand, c.brand);
  }
}

TEST_F(cLaSetDsoStackDlgTest, LegacyTestShowsTheConnectReportWhenTheInstrumentIsRefused) {
  UseRoute(false);
  // The viewer the program installs with its Oscilloscope menu.
  QMenuBar bar;
  DsoStackMenu menu(nullptr);
  menu.AddTo(&bar);
  SimScopeOptions options;
  options.brand = 4;
  options.wrongIdentity = true;
  SimScope& scope = StartScope(options);
  WriteAliases({"USB0::0x0AAD::0x0117::1::INSTR = " + Endpoint(scope)});
  cLaSetDsoStackDlg dialog{DsoStackSettings()};
  selectBrand(dialog, "HAMEG");
  QTest::mouseClick(child<QRadioButton>(dialog, "rdUSB"), Qt::LeftButton);
  QString reportTitle;
  QString reportText;
  WhenModalShown([&](QWidget* report) {
    reportTitle = report->windowTitle();
    for (QWidget* widget : report->findChildren<QWidget*>())
      if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
          for (int column = 0; column < model->columnCount(); ++column)
            reportText += model->data(model->index(row, column)).toString() + "|";
      }
    CatchNextBox();
    report->close();
  });
  QTest::mouseClick(child<QPushButton>(dialog, "bnDsoConnect"), Qt::LeftButton);
  EXPECT_EQ(reportTitle, "DSO Stack Connection Information");
  // The instrument answered with another maker's identity.
  EXPECT_TRUE(reportText.contains("NOT_SUPPORTED_DEVICE (TEKTRONIX,MSO54")) << reportText.toStdString();
  EXPECT_EQ(boxText, "Can't find the DSO!!");
  EXPECT_EQ(CurrentStackDso(), nullptr);
  EXPECT_TRUE(child<QLabel>(dialog, "lbDSOModel")->text().isEmpty());
}

}  // namespace
