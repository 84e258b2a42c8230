#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/WorkDirectories.h"
#include "dso/link/DsoBuiltInFlows.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class DsoFlowTest : public DsoTestBench {
 protected:
  QString writeFile(const QByteArray& json) {
    const QString path = tables_.file("flow.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    return path;
  }
};

TEST_F(DsoFlowTest, FileNamesComeFromTheBrandTable) {
  EXPECT_TRUE(FlowFilePath(7).endsWith("/DsoFlow/DsoFlow_Rohde__Schwarz.json"));
  EXPECT_TRUE(FlowFilePath(8).endsWith("/DsoFlow/DsoFlow_Tektronix.json"));
  EXPECT_TRUE(FlowFilePath(42).endsWith("/DsoFlow/DsoFlow_Brand42.json"));
  EXPECT_TRUE(FlowFolder().startsWith(GetWorkingDirectory()));
  EXPECT_TRUE(FlowExportFileName(3).startsWith("DsoFlow_GwInstek_"));
  EXPECT_TRUE(FlowExportFileName(0).startsWith("DsoFlow_Dso_"));
}

TEST_F(DsoFlowTest, ReadsFieldsWithTheirDefaults) {
  struct Case {
    const char* json;
    bool ok;
    const char* error;
    int channels, format, steps, delay;
  };
  const Case cases[] = {
      {R"({"version":2})", false, "Unsupported flow file version: 2", 0, 0, 0, 0},
      {R"({"version":"1"})", false, "Unsupported flow file version: 0", 0, 0, 0, 0},
      {R"({})", false, "Unsupported flow file version: 0", 0, 0, 0, 0},
      {R"({"version":1,"channels":9})", true, "", 0, 0, 0, 0},
      {R"({"version":1,"channels":0})", true, "", 0, 0, 0, 0},
      {R"({"version":1,"channels":8})", true, "", 8, 0, 0, 0},
      {R"({"version":1,"channels":2.5})", true, "", 0, 0, 0, 0},
      {R"({"version":1,"sampleFormat":" SIGNED "})", true, "", 0, 2, 0, 0},
      {R"({"version":1,"sampleFormat":"Unsigned"})", true, "", 0, 1, 0, 0},
      {R"({"version":1,"sampleFormat":"bytes"})", true, "", 0, 0, 0, 0},
      {R"({"version":1,"phases":{"init":[{"command":"A"}]}})", true, "", 0, 0, 1, 100},
      {R"({"version":1,"phases":{"init":[{"command":"A","delayMs":2.5}]}})", true, "", 0, 0, 1, 100},
      {R"({"version":1,"phases":{"init":[{"command":"A","delayMs":"7"}]}})", true, "", 0, 0, 1, 100},
      {R"({"version":1,"phases":{"init":[{"command":"A","delayMs":0}]}})", true, "", 0, 0, 1, 0},
      {R"({"version":1,"phases":{"init":[{"label":"no command"},3,{"command":""}]}})", true, "", 0, 0, 0, 0},
      {R"({"version":1,"phases":{"init":{"command":"A"}}})", true, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DsoFlow flow;
    flow.channels = 5;
    QString error;
    EXPECT_EQ(ReadFlowFile(flow, writeFile(c.json), error), c.ok) << c.json;
    EXPECT_EQ(error, QString(c.error)) << c.json;
    if (!c.ok) {
      EXPECT_EQ(flow.channels, 5) << "a refused file changes nothing: " << c.json;
      continue;
    }
    EXPECT_EQ(flow.channels, c.channels) << c.json;
    EXPECT_EQ(flow.sampleFormat, c.format) << c.json;
    ASSERT_EQ(flow.Phase(0).size(), c.steps) << c.json;
    if (c.steps) {
      EXPECT_EQ(flow.Phase(0)[0].delayMs, c.delay) << c.json;
      EXPECT_TRUE(flow.Phase(0)[0].enabled);
      EXPECT_FALSE(flow.Phase(0)[0].query);
    }
  }
}

TEST_F(DsoFlowTest, RefusesFilesThatAreNotFlows) {
  DsoFlow flow;
  QString error;
  EXPECT_FALSE(ReadFlowFile(flow, tables_.file("none.json"), error));
  EXPECT_EQ(error, "Cannot open file: " + tables_.file("none.json"));
  for (const char* bad : {"[1,2]", "{\"version\":1", ""}) {
    EXPECT_FALSE(ReadFlowFile(flow, writeFile(bad), error)) << bad;
    EXPECT_TRUE(error.startsWith("Not a valid flow file: ")) << bad;
  }
}

TEST_F(DsoFlowTest, WritingAndReadingKeepsEverything) {
  DsoFlow flow = BuiltInFlow(3);
  flow.channels = 4;
  flow.sampleFormat = 2;
  flow.Phase(2)[0].allowSkip = true;
  flow.Phase(2)[0].delayMs = 0;
  flow.Phase(1)[0].expect = "0|1";
  const QString path = tables_.file("round.json");
  QString error;
  ASSERT_TRUE(WriteFlowFile(flow, path, error)) << error.toStdString();
  DsoFlow back;
  ASSERT_TRUE(ReadFlowFile(back, path, error)) << error.toStdString();
  EXPECT_EQ(back.brand, 3);
  EXPECT_EQ(back.channels, 4);
  EXPECT_EQ(back.sampleFormat, 2);
  for (int phase = 0; phase < 3; ++phase) {
    ASSERT_EQ(back.Phase(phase).size(), flow.Phase(phase).size());
    for (int i = 0; i < flow.Phase(phase).size(); ++i) {
      const DsoFlowStep& a = flow.Phase(phase)[i];
      const DsoFlowStep& b = back.Phase(phase)[i];
      EXPECT_EQ(std::tie(a.enabled, a.label, a.command, a.query, a.delayMs, a.expect, a.allowSkip),
                std::tie(b.enabled, b.label, b.command, b.query, b.delayMs, b.expect, b.allowSkip));
    }
  }
  // The GW Instek line ends survive the file.
  EXPECT_TRUE(back.Phase(0)[0].command.endsWith("\r\n"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(top.value("brand").toString(), "GwInstek");
  EXPECT_EQ(top.value("sampleFormat").toString(), "signed");
}

TEST_F(DsoFlowTest, StoredFlowsAndOverrides) {
  DsoFlow flow;
  QString error;
  EXPECT_FALSE(LoadStoredFlow(8, flow, error));
  EXPECT_EQ(error, "No stored flow for this brand.");

  EXPECT_TRUE(StoreFlowChannelCount(8, 0, error));
  EXPECT_FALSE(StoredFlowExists(8)) << "the built-in flow has 0 already";
  EXPECT_FALSE(StoreFlowChannelCount(8, -1, error));
  EXPECT_EQ(error, "Channel count -1 is out of range.");
  EXPECT_FALSE(StoreFlowChannelCount(8, 9, error));

  EXPECT_TRUE(StoreFlowChannelCount(8, 4, error)) << error.toStdString();
  EXPECT_TRUE(StoredFlowExists(8));
  EXPECT_EQ(StoredFlowChannelCount(8), 4);
  ASSERT_TRUE(LoadStoredFlow(8, flow, error));
  EXPECT_EQ(flow.Phase(0).size(), BuiltInFlow(8).Phase(0).size());
  EXPECT_TRUE(StoreFlowSampleFormat(8, 2, error));
  EXPECT_EQ(StoredFlowSampleFormat(8), 2);
  EXPECT_EQ(StoredFlowChannelCount(8), 4);

  DsoFlow empty;
  empty.brand = 6;
  ASSERT_TRUE(empty.SaveStored(error));
  EXPECT_FALSE(LoadStoredFlow(6, flow, error));
  EXPECT_EQ(error, "Stored flow has no steps.");
  EXPECT_EQ(StoredFlowChannelCount(6), 0);
}

TEST_F(DsoFlowTest, LoadingTakesTheRequestedBrand) {
  DsoFlow flow = BuiltInFlow(5);
  flow.brand = 2;
  QString error;
  ASSERT_TRUE(WriteFlowFile(flow, tables_.file("x.json"), error));
  QDir().mkpath(FlowFolder());
  ASSERT_TRUE(QFile::copy(tables_.file("x.json"), FlowFilePath(5)));
  DsoFlow loaded;
  ASSERT_TRUE(LoadStoredFlow(5, loaded, error));
  EXPECT_EQ(loaded.brand, 5);
}

TEST_F(DsoFlowTest, RepliesMatchTheirAlternatives) {
  struct Case {
    const char* expect;
    const char* reply;
    bool matches;
  };
  const Case cases[] = {
      {"EXT|AUX", "EXT", true}, {"EXT|AUX", "aux", true}, {"EXT|AUX", "EXTernanalog", true},
      {"NORM", "NORMal", true}, {"NORM", "AUTO", false},  {"", "", true},
      {"|", "anything", true},  {" a | | b ", "B", true}, {"SINGLE|NORM|STOP", "AUTO", false}};
  for (const Case& c : cases) {
    DsoFlowStep step;
    step.expect = c.expect;
    EXPECT_EQ(step.MatchesReply(c.reply), c.matches) << c.expect << " / " << c.reply;
  }
  DsoFlowStep step;
  step.expect = " a | | b ";
  EXPECT_EQ(step.ExpectedAlternatives(), QStringList({"a", "b"}));
}

TEST_F(DsoFlowTest, ArmCommands) {
  for (const char* arm :
       {"ACQUIRE:STOPAFTER SEQUENCE;STATE RUN", ":single", ":SING\r\n", " TRIG_MODE SINGLE "})
    EXPECT_TRUE(IsArmCommand(arm)) << arm;
  for (const char* other : {":SINGLEX", "TRIG_MODE NORM", ":SING:X", ""})
    EXPECT_FALSE(IsArmCommand(other)) << other;
  EXPECT_EQ(PhaseKey(1), "waitCapture");
  EXPECT_EQ(PhaseKey(3), "unknown");
  EXPECT_EQ(SampleFormatName(7), "auto");
}

TEST_F(DsoFlowTest, BuiltInFlowsHaveOneDisabledArmStepEach) {
  struct Case {
    int brand, init, wait, read;
  };
  const Case cases[] = {{8, 10, 2, 8}, {2, 16, 2, 20}, {5, 16, 2, 20}, {4, 11, 1, 9}, {7, 11, 1, 9},
                        {6, 8, 1, 6},  {3, 11, 1, 7},  {1, 0, 0, 0},   {9, 0, 0, 0}};
  for (const Case& c : cases) {
    const DsoFlow flow = BuiltInFlow(c.brand);
    EXPECT_EQ(flow.brand, c.brand);
    EXPECT_EQ(flow.Phase(0).size(), c.init) << c.brand;
    EXPECT_EQ(flow.Phase(1).size(), c.wait) << c.brand;
    EXPECT_EQ(flow.Phase(2).size(), c.read) << c.brand;
    int disabled = 0;
    for (int phase = 0; phase < 3; ++phase) {
      for (const DsoFlowStep& step : flow.Phase(phase)) {
        EXPECT_EQ(step.delayMs, 100);
        if (!step.enabled) {
          ++disabled;
          EXPECT_EQ(phase, 0);
          EXPECT_TRUE(IsArmCommand(step.command)) << step.command.toStdString();
        }
      }
    }
    EXPECT_EQ(disabled, c.init ? 1 : 0) << c.brand;
  }
  EXPECT_EQ(BuiltInFlow(6).Phase(2)[0].command, "C1:INSPECT? \"WAVE_ARRAY_COUNT\"");
  const DsoFlow gw = BuiltInFlow(3);
  for (const DsoFlowStep& step : gw.Phase(2)) EXPECT_TRUE(step.command.endsWith("\r\n"));
}

TEST_F(DsoFlowTest, ModelLinesSwapTheKeysightAlternatives) {
  auto enabledOf = [](const DsoFlow& flow, const char* label) {
    for (const DsoFlowStep& step : flow.Phase(0))
      if (step.label == label) return step.enabled;
    ADD_FAILURE() << label;
    return false;
  };
  const char* const infiniium[] = {"Source AUX", "Level AUX", "Sweep triggered"};
  const char* const infiniiVision[] = {"Source EXT", "Level EXT", "Sweep normal"};
  for (int variant : {0, 1, 2}) {
    StoreVariant(5, variant);
    const DsoFlow flow = BuiltInFlow(5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(enabledOf(flow, infiniium[i]), variant != 2) << variant << infiniium[i];
      EXPECT_EQ(enabledOf(flow, infiniiVision[i]), variant != 1) << variant << infiniiVision[i];
    }
  }
  // Other brands' model lines leave their flows alone.
  StoreVariant(7, 6);
  DsoFlow withLine = BuiltInFlow(7);
  StoreVariant(7, 0);
  DsoFlow automatic = BuiltInFlow(7);
  for (int i = 0; i < automatic.Phase(0).size(); ++i)
    EXPECT_EQ(withLine.Phase(0)[i].enabled, automatic.Phase(0)[i].enabled);
}

}  // namespace
