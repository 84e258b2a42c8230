// The RCP endpoint table: what it accepts, how it is written and read, and
// a scan of the page's packets for EP0 register reads.
#include "ethernet/window/RcpSettingsDlg.h"

#include "ModalDriver.h"
#include "TempDir.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/tests/RcpTestPackets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

class RcpSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { RcpEndpointRegistry::Instance().SetFolder(QString()); }

  QString FilePath() const { return dir.file(QStringLiteral("RcpEndpoints.json")); }
  void Write(const QByteArray& bytes) {
    QFile f(FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static int Bus(RcpSettingsDlg& dlg, int row) {
    return qobject_cast<QSpinBox*>(dlg.Table()->cellWidget(row, 1))->value();
  }
  static QString Type(RcpSettingsDlg& dlg, int row) {
    return qobject_cast<QComboBox*>(dlg.Table()->cellWidget(row, 2))->currentText();
  }
  // Clicks the button and answers the message box it opens; returns its text.
  static QString ClickAndReadBox(QAbstractButton* button) {
    QString text;
    WhenModalShown(
        [&text](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
          modal->close();
        },
        6000);
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
  }

  TempDir dir;
};

TEST_F(RcpSettingsTest, MacAddressesAndDuplicateRows) {
  const struct {
    const char* mac;
    bool valid;
  } cases[] = {
      {"00:04:a3:11:22:33", true},
      {"0004A3112233", true},
      {"00-04-A3-11-22", false},
      {"00-04-A3-11-22-3G", false},
      {"", true},
  };
  for (const auto& c : cases) {
    RcpSettingsDlg dlg(FilePath(), {});
    dlg.AddRow("00-04-A3-00-00-01", 3, "SPI", "");
    dlg.AddRow(c.mac, 3, "SPI", "");
    QString error;
    EXPECT_EQ(dlg.ValidateTable(&error), c.valid) << c.mac;
    if (!c.valid) {
      EXPECT_EQ(error,
                QStringLiteral("Row 2: \"%1\" is not a MAC address (e.g. 00-04-A3-11-22-33).").arg(c.mac));
    }
  }
  RcpSettingsDlg dlg(FilePath(), {});
  dlg.AddRow("", 5, "GPIO", "");
  dlg.AddRow("00-04-A3-11-22-33", 5, "GPIO", "");
  QString error;
  EXPECT_TRUE(dlg.ValidateTable(&error)) << "an empty MAC and a MAC may share a bus";
  dlg.AddRow(" ", 5, "SPI", "");
  EXPECT_FALSE(dlg.ValidateTable(&error));
  EXPECT_EQ(error, "Row 3: this node and bus ID are already listed.");
  dlg.Table()->removeRow(2);
  dlg.AddRow("00:04:a3:11:22:33", 5, "SPI", "");
  EXPECT_FALSE(dlg.ValidateTable(&error)) << "the same node written otherwise";
}

TEST_F(RcpSettingsTest, SaveWritesSortedFourSpaceJsonAndReloads) {
  {
    RcpSettingsDlg dlg(FilePath(), {});
    dlg.AddRow(" 00:04:a3:11:22:33 ", 2, " spi ", " left sensor ");
    dlg.AddRow("0004a3112233", 7, "unknown", "");
    dlg.AddRow("", 1, "CAN", "");
    QTest::mouseClick(dlg.ButtonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  QFile f(FilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray expected =
      "{\n"
      "    \"endpoints\": [\n"
      "        {\n"
      "            \"bus_id\": 2,\n"
      "            \"name\": \"left sensor\",\n"
      "            \"node\": \"00-04-A3-11-22-33\",\n"
      "            \"type\": \"SPI\"\n"
      "        },\n"
      "        {\n"
      "            \"bus_id\": 7,\n"
      "            \"node\": \"0004A3112233\",\n"
      "            \"type\": \"GPIO\"\n"
      "        },\n"
      "        {\n"
      "            \"bus_id\": 1,\n"
      "            \"type\": \"CAN\"\n"
      "        }\n"
      "    ]\n"
      "}\n";
  EXPECT_EQ(f.readAll(), expected);
  // Save made the dissector read this folder's file.
  QString type, name;
  EXPECT_TRUE(RcpEndpointRegistry::Instance().Lookup("00-04-A3-11-22-33", 2, type, name));
  EXPECT_EQ(type, "SPI");

  RcpSettingsDlg again(FilePath(), {});
  ASSERT_EQ(again.Table()->rowCount(), 3);
  EXPECT_EQ(again.Table()->item(0, 0)->text(), "00-04-A3-11-22-33");
  EXPECT_EQ(Type(again, 1), "GPIO");
  EXPECT_EQ(again.PathLabel()->text(), "File: " + FilePath());
}

TEST_F(RcpSettingsTest, ReadingBusIdsAndTypes) {
  Write(R"({"endpoints": [
      {"bus_id": 0, "type": "gpio"}, {"bus_id": 5000, "type": " lin "},
      {"bus_id": "0x10", "type": "Nope"}, {"bus_id": "abc"}, {"bus_id": " 010 ", "node": "01-02-03-04-05-06"}]})");
  RcpSettingsDlg dlg(FilePath(), {});
  ASSERT_EQ(dlg.Table()->rowCount(), 4) << "a bus_id without digits is skipped";
  EXPECT_EQ(Bus(dlg, 0), 1);
  EXPECT_EQ(Bus(dlg, 1), 2047);
  EXPECT_EQ(Bus(dlg, 2), 16);
  EXPECT_EQ(Bus(dlg, 3), 8) << "a leading 0 reads octal";
  EXPECT_EQ(Type(dlg, 0), "GPIO");
  EXPECT_EQ(Type(dlg, 1), "LIN");
  EXPECT_EQ(Type(dlg, 2), "GPIO");
}

TEST_F(RcpSettingsTest, ABrokenFileKeepsTheTable) {
  RcpSettingsDlg dlg(FilePath(), {});
  dlg.AddRow("", 4, "ADC", "");
  Write("{\"endpoints\": 3}");
  QString error;
  EXPECT_FALSE(dlg.LoadFile(FilePath(), &error));
  EXPECT_EQ(error, FilePath() + " is not an RCP endpoint list: no \"endpoints\" array");
  Write("{ not json");
  EXPECT_FALSE(dlg.LoadFile(FilePath(), &error));
  EXPECT_TRUE(error.startsWith(FilePath() + " is not an RCP endpoint list: "));
  EXPECT_FALSE(dlg.LoadFile(dir.file("missing.json"), &error));
  EXPECT_EQ(error, "Cannot open " + dir.file("missing.json") + ".");
  EXPECT_EQ(dlg.Table()->rowCount(), 1);
}

TEST_F(RcpSettingsTest, AFailedSaveKeepsTheOldFileAndTheDialogOpen) {
  Write("{\"endpoints\": [{\"bus_id\": 9, \"type\": \"MDIO\"}]}");
  const QByteArray before = [&] {
    QFile f(FilePath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  RcpSettingsDlg dlg(FilePath(), {});
  dlg.AddRow("", 10, "DAC", "");
  // A full disk: the write stops after a few bytes.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const QString text = ClickAndReadBox(dlg.ButtonBox()->button(QDialogButtonBox::Save));
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(text, "Cannot write " + FilePath() + ".");
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  QFile f(FilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);

  RcpSettingsDlg nowhere(QStringLiteral("/nonexistent-folder/RcpEndpoints.json"), {});
  EXPECT_EQ(ClickAndReadBox(nowhere.ButtonBox()->button(QDialogButtonBox::Save)),
            "Cannot write /nonexistent-folder/RcpEndpoints.json.");
}

TEST_F(RcpSettingsTest, AddAndRemoveRows) {
  RcpSettingsDlg dlg(FilePath(), {});
  QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
  ASSERT_EQ(dlg.Table()->rowCount(), 1);
  EXPECT_EQ(Bus(dlg, 0), 1);
  EXPECT_EQ(dlg.Table()->item(0, 0)->text(), "");
  dlg.AddRow("00-04-A3-11-22-33", 2047, "CAN", "");
  QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
  EXPECT_EQ(Bus(dlg, 2), 2047);
  EXPECT_EQ(dlg.Table()->item(2, 0)->text(), "00-04-A3-11-22-33");
  EXPECT_EQ(Type(dlg, 2), "GPIO");
  EXPECT_EQ(dlg.Table()->currentRow(), 2);
  dlg.Table()->selectRow(0);
  QTest::mouseClick(dlg.RemoveButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.Table()->rowCount(), 2);
  EXPECT_EQ(Type(dlg, 0), "CAN");
}

TEST_F(RcpSettingsTest, ScanAddsTheEndpointsOfEp0RegisterReads) {
  RcpSettingsDlg none(FilePath(), {});
  EXPECT_FALSE(none.ScanButton()->isEnabled());
  EXPECT_EQ(none.ScanButton()->toolTip(), "No report with Ethernet packets to scan");

  const EthernetReportPacketList session = ethtest::Ep0Session(true);
  int calls = 0;
  RcpSettingsDlg dlg(FilePath(),
                     [&](EthernetReportPacketList& out, const RcpSettingsDlg::ProgressFunction& progress) {
                       ++calls;
                       out = session;
                       progress(out.size(), out.size());
                     });
  ASSERT_TRUE(dlg.ScanButton()->isEnabled());
  const QString first = ClickAndReadBox(dlg.ScanButton());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(dlg.Table()->rowCount(), 1);
  EXPECT_EQ(dlg.Table()->item(0, 0)->text(), "00-04-A3-11-22-33");
  EXPECT_EQ(Bus(dlg, 0), 1);
  EXPECT_EQ(Type(dlg, 0), "GPIO");
  EXPECT_TRUE(dlg.Table()->item(0, 3)->text().endsWith(" (from EP0 registers)"));
  EXPECT_EQ(first, QStringLiteral("Scanned %1 packets: 1 endpoint(s) found, 1 added, 0 already listed (kept)."
                                  "\n\n00-04-A3-11-22-33  bus 1: GPIO\n\nClick Save to keep them.")
                       .arg(session.size()));
  EXPECT_TRUE(dlg.isEnabled());

  // Listed with an empty MAC counts as listed.
  dlg.Table()->item(0, 0)->setText("");
  const QString second = ClickAndReadBox(dlg.ScanButton());
  EXPECT_EQ(dlg.Table()->rowCount(), 1);
  EXPECT_EQ(second,
            QStringLiteral("Scanned %1 packets: 1 endpoint(s) found, 0 added, 1 already listed (kept).")
                .arg(session.size()));
  QFile file(FilePath());
  EXPECT_FALSE(file.exists()) << "scanned rows wait for Save";
}

}  // namespace
