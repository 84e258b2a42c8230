// The protocol commands of a PA page as a client sends them: the protocol
// and its list, the device parameter block, and the settings document saved
// and loaded, on a page whose protocols are test modules (320 with the NAND
// Flash settings record).
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtEndian>

#include <cstring>

#include "PageWindowFixture.h"
#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "pa/capture/AdjustTrigChannelsForHighRate.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/nand/NANDFlashSettings.h"
#include "pa/page/PASubWindow.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAPrivate.h"

namespace {

// A NAND Flash settings record under the test module's header.
class NandParam : public cProtocolParam {
 public:
  NandParam() : cProtocolParam(&record_) {
    InitParamRecord(&record_, int(sizeof record_), true);
    record_.channels.io0Channel = 0;
    record_.channels.cleChannel = 8;
    record_.channels.dqsChannel = 14;
  }
  bool MakeLALabels(char*, int) override { return false; }
  int MakeLADecoders(PAProtocolContext*, void*, int, const QString*, const QString*) override { return 0; }

 private:
  NANDFlashSettings record_{};
};

int CreateNand(PAProtocolContext* c, int id) {
  const int views = PATestModule::Descriptor(id).Create(c, id);
  delete c->param;
  c->param = new NandParam;
  qToLittleEndian<qint32>(id, static_cast<quint8*>(c->param->ParamArea()) + cProtocolParam::kProtocolIdAt);
  return views;
}

// The parameter block 01 AB 00, with 48 bytes when the settings ask for
// the high rate so that its channel bytes can be seen lowered.
int BuildNandBlock(PAProtocolContext* c, void** io) {
  if (*static_cast<const quint32*>(*io) != kTrigRequestCapture) return 0;
  const quint64 rate = c->param->GetSampleRate();
  const int length = rate > 1999999999 ? 48 : 3;
  char* block = new char[48]();
  block[0] = 0x01;
  block[1] = char(0xAB);
  for (int i = 8; i < 48; ++i) block[i] = char(40 + i);
  *io = block;
  return length;
}

PAProtocolDescriptor NandDescriptor() {
  PAProtocolDescriptor d = PATestModule::Descriptor(320);
  d.Create = CreateNand;
  d.BuildTrigger = BuildNandBlock;
  return d;
}

const PAProtocolDescriptor kTable[] = {PATestModule::Descriptor(600), NandDescriptor(),
                                       PAProtocolDescriptor{}};

// The protocols the page's device lists.
bool ListOptions(int32_t, int32_t item, void* buffer) {
  struct {
    int32_t id;
    const char* name;
  } const options[] = {{600, "I2C"}, {320, "NAND Flash"}};
  if (item == zqlarun::kInfoMainListCount) {
    *static_cast<int32_t*>(buffer) = 2;
    return true;
  }
  if (item != zqlarun::kInfoMainListEntry) return false;
  auto* record = static_cast<uint8_t*>(buffer);
  const int32_t i = qFromLittleEndian<int32_t>(record);
  if (i < 0 || i > 1) return false;
  std::strncpy(reinterpret_cast<char*>(record + 4), options[i].name, 16);
  qToLittleEndian<int32_t>(options[i].id, record + 20);
  return true;
}

int selectCalls = 0;
bool RefuseProtocol(int32_t, uint32_t) {
  ++selectCalls;
  return false;
}

TEST(AdjustTrigChannelsForHighRate, LowersTheChannelBytesOnlyAtTheHighRate) {
  struct Case {
    qint64 rate;
    bool flag;
    int length;
    bool lowered;
  };
  const Case cases[] = {
      {2000000000, true, 48, true},  {1999999999, true, 48, false}, {4000000000, false, 48, false},
      {2000000000, true, 47, false}, {2000000000, true, 64, true},
  };
  for (const Case& c : cases) {
    char block[64];
    for (int i = 0; i < 64; ++i) block[i] = char(40 + i);
    AdjustTrigChannelsForHighRate(block, c.length, c.rate, c.flag);
    for (int i = 0; i < 64; ++i) {
      const bool channel = i >= 8 && i < 48;
      ASSERT_EQ(block[i], char(40 + i - (c.lowered && channel ? 32 : 0)))
          << c.rate << " " << c.length << " " << i;
    }
  }
}

class RemotePaSettingCommands : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_pa_setting_commands_test");
    server_->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    QObject::connect(server_.get(), &ZqVISA::receivedCommand, window.get(), &KVLMainWindow::receivedCommand);
    QObject::connect(window.get(), &KVLMainWindow::storeResponse,
                     [this](uint, uint result, uint status, const QByteArray& bytes) {
                       result_ = result;
                       status_ = status;
                       bytes_ = bytes;
                       ++replies_;
                     });
    saved_ = DeviceApi::table;
    page_ = new PASubWindow(nullptr, VirtualSubWindow::KindPa, kTable);
    page_->SlotNumber[0] = VirtualSubWindow::kNoSlot;
    DeviceApi::table.paGetInfo = ListOptions;
    page_->InitPage();
    DeviceApi::table = saved_;
    QMdiSubWindow* sub = window->mdiArea()->addSubWindow(page_);
    sub->show();
    window->mdiArea()->setActiveSubWindow(sub);
  }
  void TearDown() override {
    DeviceApi::table = saved_;
    server_.reset();
    PageWindowTest::TearDown();
  }
  uint status(const QString& command) {
    const int before = replies_;
    uint32_t job = 0;
    server_->d()->SubmitCommand(job, command.toUtf8());
    EXPECT_EQ(replies_, before + 1) << command.toStdString();
    return result_ == 2 ? status_ : 0;
  }
  QString answer(const QString& command) {
    EXPECT_EQ(status(command), 0u) << command.toStdString();
    EXPECT_EQ(result_, 1u) << command.toStdString();
    return QString::fromUtf8(bytes_);
  }
  // Loads a document written to a file; the command's status.
  uint load(const QByteArray& document) {
    const QString path = folder.file("setting.json");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(document);
    f.close();
    return status("*PA:SETTING:JSON:LOAD \"" + path + "\"");
  }
  static QByteArray nand(const QString& channels) {
    return ("{\"importSchema\": \"pa setting\", \"protocol\": \"NAND Flash\", \"settings\": {\"channels\": "
            "{" +
            channels + "}}}")
        .toUtf8();
  }
  const PACustChSettings& channels() const {
    return static_cast<const NANDFlashSettings*>(page_->Context()->GetParamArea())->channels;
  }

  std::unique_ptr<ZqVISA> server_;
  DeviceApi::Table saved_;
  PASubWindow* page_ = nullptr;
  uint result_ = 0, status_ = 0;
  QByteArray bytes_;
  int replies_ = 0;
};

TEST_F(RemotePaSettingCommands, ProtocolListStatusAndParameterBlock) {
  ASSERT_EQ(page_->ProtocolId, 600u);
  EXPECT_EQ(answer("*PA:PROTOCOL?"), "I2C");
  // The device's I2C brings MCTP over SMBus/I2C along.
  EXPECT_EQ(answer("*PA:PROTOCOL:LIST?"), "I2C,NAND Flash,MCTP over SMBus/I2C");
  EXPECT_EQ(answer("*PA:CAPTURE:STATUS?"), "Capture Finished,0");
  // The test module of 600 sends a block of 8 bytes.
  EXPECT_EQ(answer("*PA:SETTING:FWPARAM?"), "8,0,0000000000000000");

  ASSERT_EQ(load(R"({"importSchema": "PA Setting", "protocol": "0x140"})"), 0u);
  EXPECT_EQ(page_->ProtocolId, 320u);
  EXPECT_EQ(answer("*PA:PROTOCOL?"), "NAND Flash");
  EXPECT_EQ(answer("*PA:SETTING:FWPARAM?"), "3,0,01AB00");
  // At 2 GS/s with the high-rate bit the channel bytes move down by 32.
  auto* record = static_cast<quint8*>(page_->Context()->GetParamArea());
  qToLittleEndian<quint64>(2000000000, record + cProtocolParam::kSampleRateAt);
  record[cProtocolParam::kOptionBitsAt] |= 1;
  const QString high = answer("*PA:SETTING:FWPARAM?");
  EXPECT_TRUE(high.startsWith("48,0,01AB00")) << high.toStdString();
  EXPECT_EQ(high.mid(5 + 16, 2), QString("%1").arg(48 - 32, 2, 16, QChar('0')).toUpper());
}

TEST_F(RemotePaSettingCommands, SettingsDocumentsAreCheckedBeforeTheyApply) {
  struct Case {
    QByteArray document;
    uint status;
  };
  const Case refused[] = {
      {"[1, 2]", 1016},
      {"not json", 1016},
      {R"({"importSchema": "Trigger", "protocol": "I2C"})", 1016},
      {R"({"protocol": "I2C"})", 1016},
      {R"({"importSchema": "PA Setting", "settings": [], "protocol": "I2C"})", 1016},
      {R"({"importSchema": "PA Setting", "settings": {"Channels": {}}, "protocol": "NAND Flash"})", 9995},
      {R"({"importSchema": "PA Setting", "filter": {}, "protocol": "I2C"})", 9995},
      {R"({"importSchema": "PA Setting"})", 14},
      {R"({"importSchema": "PA Setting", "protocol": "SPI"})", 1015},
      // Not listed by the device, by id.
      {R"({"importSchema": "PA Setting", "protocol": "0x7FFF"})", 1015},
      // Listed, but this page has no module to decode it.
      {R"({"importSchema": "PA Setting", "protocol": "mctp over smbus/i2c"})", 9995},
      {R"({"importSchema": "PA Setting", "protocol": "I2C", "settings": {"channels": {}}})", 1015},
      {nand(R"("io0": 0, "cle": 8, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13)"), 1015},
      {nand(R"("io0": 57, "cle": 8, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)"), 1015},
      {nand(R"("io0": 1.5, "cle": 8, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)"), 1015},
      {nand(R"("io0": 0, "cle": 64, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)"), 1015},
      {nand(R"("io0": 0, "cle": "8", "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)"), 1015},
      {nand(R"("io0": 0, "CLE": 8, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)"), 9995},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(load(c.document), c.status) << c.document.toStdString();
    EXPECT_EQ(page_->ProtocolId, 600u) << "a refused document leaves the page";
  }
  EXPECT_EQ(load(""), 1016u);
  EXPECT_EQ(status("*PA:SETTING:JSON:LOAD"), 14u);
  EXPECT_EQ(status("*PA:SETTING:JSON:LOAD \"" + folder.file("none.json") + "\""), 1010u);

  // Schema and name in any case; a byte-order mark is passed over.
  ASSERT_EQ(load("\xEF\xBB\xBF" +
                 nand(R"("io0": 40, "cle": 63, "ale": 1, "re": 2, "we": 3, "ce": 4, "rb": 5, "dqs": 6)")),
            0u);
  EXPECT_EQ(page_->ProtocolId, 320u);
  EXPECT_EQ(channels().io0Channel, 40);
  EXPECT_EQ(channels().ioChannel[15], 55);
  EXPECT_EQ(channels().cleChannel, 63);
  EXPECT_EQ(channels().dqsChannel, 6);
  // The store keeps what was loaded for the protocol.
  const auto* stored = static_cast<const NANDFlashSettings*>(page_->SettingStore()->Find(320));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->channels.aleChannel, 1);
}

TEST_F(RemotePaSettingCommands, SavedDocumentsLoadBackAndAFailedSaveKeepsTheOldFile) {
  const QString path = folder.file("saved.json");
  ASSERT_EQ(status("*PA:SETTING:JSON:SAVE \"" + path + "\""), 0u);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject i2c = QJsonDocument::fromJson(f.readAll()).object();
  f.close();
  EXPECT_EQ(i2c.keys(), (QStringList{"importSchema", "protocol"}));
  EXPECT_EQ(i2c.value("importSchema").toString(), "PA Setting");
  EXPECT_EQ(i2c.value("protocol").toString(), "I2C");
  EXPECT_EQ(status("*PA:SETTING:JSON:LOAD \"" + path + "\""), 0u);

  ASSERT_EQ(load(nand(R"("io0": 16, "cle": 8, "ale": 9, "re": 10, "we": 11, "ce": 12, "rb": 13, "dqs": 14)")),
            0u);
  ASSERT_EQ(status("*PA:SETTING:JSON:SAVE \"" + path + "\""), 0u);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray nandDocument = f.readAll();
  f.close();
  const QJsonObject saved = QJsonDocument::fromJson(nandDocument).object();
  EXPECT_EQ(saved.value("settings").toObject().value("channels").toObject().value("io0").toInt(), 16);
  // Loaded back on I2C, the document brings the page to NAND Flash again.
  ASSERT_EQ(load(R"({"importSchema": "PA Setting", "protocol": "I2C"})"), 0u);
  ASSERT_EQ(page_->ProtocolId, 600u);
  EXPECT_EQ(status("*PA:SETTING:JSON:LOAD \"" + path + "\""), 0u);
  EXPECT_EQ(page_->ProtocolId, 320u);
  EXPECT_EQ(channels().io0Channel, 16);

  // A target that cannot be written answers 1010 and the file there stays.
  EXPECT_EQ(status("*PA:SETTING:JSON:SAVE \"" + folder.file("no such folder/s.json") + "\""), 1010u);
  EXPECT_EQ(status("*PA:SETTING:JSON:SAVE \"" + folder.path() + "\""), 1010u);
  EXPECT_EQ(status("*PA:SETTING:JSON:SAVE"), 14u);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), nandDocument);
}

TEST_F(RemotePaSettingCommands, AProtocolTheDeviceRefusesLeavesThePageOnItsOwn) {
  page_->SlotNumber[0] = 0;
  DeviceApi::table.paSelectProtocol = RefuseProtocol;
  selectCalls = 0;
  EXPECT_EQ(load(R"({"importSchema": "PA Setting", "protocol": "NAND Flash"})"), 9998u);
  EXPECT_EQ(selectCalls, 2) << "the old protocol is selected again";
  EXPECT_EQ(page_->ProtocolId, 600u);
  EXPECT_EQ(answer("*PA:PROTOCOL?"), "I2C");
  page_->SlotNumber[0] = VirtualSubWindow::kNoSlot;
}

TEST_F(RemotePaSettingCommands, StatisticsItemsAndTheirRecordNumbers) {
  cProtocolStat* stat = page_->Context()->stat;
  ASSERT_NE(stat, nullptr);
  stat->ResetStatistics();
  {
    QMutexLocker lock(&stat->mutex());
    PTC_STAT* item = stat->items().at(0);
    item->count = 3000;
    item->value1 = 7;
    for (int i = 0; i < 3000; ++i) item->values << 100 + i;
    item->children = new QList<PTC_STAT*>;
    auto* child = new PTC_STAT;
    child->code = -3;
    std::strcpy(child->name, "Reads");
    child->values = {5, 6};
    item->children->append(child);
  }
  EXPECT_EQ(answer("*PA:STATISTICS:COUNT?"), "1");
  EXPECT_EQ(answer("*PA:STATISTICS:COUNT? 0"), "1");
  EXPECT_EQ(answer("*PA:STATISTICS:DATA? 0"), "7,-1,1,1,3000,Records");
  EXPECT_EQ(answer("*PA:STATISTICS:DATA? 0 0"), "-1,-1,-3,0,2,Reads");
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 -1 5 2"), "105,106");
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 0"), "5,6");
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 -1 2990 50"),
            "3090,3091,3092,3093,3094,3095,3096,3097,3098,3099");
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 -1 4000"), "");
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 -1 0 5000").split(',').size(), 1000);
  EXPECT_EQ(answer("*PA:STATISTICS:RECORD? 0 -1").split(',').size(), 1000);
  struct Case {
    const char* command;
    uint status;
  };
  const Case refused[] = {
      {"*PA:STATISTICS:DATA?", 14},
      {"*PA:STATISTICS:RECORD? 0", 14},
      {"*PA:STATISTICS:DATA? 1", 1014},
      {"*PA:STATISTICS:DATA? 0 1", 1014},
      {"*PA:STATISTICS:COUNT? 3", 1014},
      {"*PA:STATISTICS:DATA? -1", 1015},
      {"*PA:STATISTICS:DATA? 0 -2", 1015},
      {"*PA:STATISTICS:DATA? x", 1015},
      {"*PA:STATISTICS:RECORD? 0 -1 -1", 1015},
      {"*PA:STATISTICS:RECORD? 0 -1 0 many", 1015},
  };
  for (const Case& c : refused) EXPECT_EQ(status(c.command), c.status) << c.command;
}

}  // namespace
