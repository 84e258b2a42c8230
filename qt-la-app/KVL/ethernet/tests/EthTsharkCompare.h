#pragma once

// Compares what the engine decodes with tshark's fields, frame by frame.
// Header-only, for the tests.

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthPcapFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ethtest {

// One tshark field and the same value read from a decoded frame, printed as
// tshark prints it (values of repeated fields joined by ",").
struct TsharkColumn {
  const char* name;
  std::function<QString(const EthFrameInfo&)> ours;
};

// A column function returns this where a frame's value is not compared.
inline const QString& NotCompared() {
  static const QString text = QStringLiteral("(not compared)");
  return text;
}

// Runs tshark over `pcap` and expects every column of every frame to equal
// ours, and every column to be exercised at least once. `leading` fields are
// printed first and handed to `skip`, which may leave a frame out.
inline void ExpectFieldsEqualTshark(const QString& pcap, const std::vector<PcapFrame>& frames,
                                    const std::vector<TsharkColumn>& columns, const QStringList& leading = {},
                                    const std::function<bool(const QList<QByteArray>&)>& skip = nullptr,
                                    int* skipped = nullptr) {
  const QString tshark = Tshark();
  ASSERT_FALSE(tshark.isEmpty())
      << "tshark is needed as the reference decoder (scripts/setup.sh installs it)";
  QStringList args = TsharkBaseArgs(pcap);
  args << QStringLiteral("-T") << QStringLiteral("fields") << QStringLiteral("-E")
       << QStringLiteral("occurrence=a") << QStringLiteral("-E") << QStringLiteral("aggregator=,");
  for (const QString& field : leading) args << QStringLiteral("-e") << field;
  for (const TsharkColumn& column : columns) args << QStringLiteral("-e") << QLatin1String(column.name);
  QByteArray out;
  QString error;
  ASSERT_TRUE(RunProgram(tshark, args, &out, &error)) << error.toStdString();
  const QList<QByteArray> lines = out.split('\n');
  ASSERT_GE(lines.size(), int(frames.size()));

  std::map<std::string, int> compared, mismatches;
  if (skipped) *skipped = 0;
  EthFrameInfo info;
  for (size_t i = 0; i < frames.size(); ++i) {
    const EthernetReportPacket& p = frames[i].packet;
    info.Decode(p.dst, p.src, p.ethertype, p.data);
    const QList<QByteArray> cells = lines[int(i)].split('\t');
    ASSERT_EQ(cells.size(), leading.size() + int(columns.size())) << "frame " << i + 1;
    if (skip && skip(cells.mid(0, leading.size()))) {
      if (skipped) ++*skipped;
      continue;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      const QString ours = columns[c].ours(info);
      if (ours == NotCompared()) continue;
      const QString theirs = QString::fromLatin1(cells[leading.size() + int(c)]).trimmed();
      if (!ours.isEmpty()) ++compared[columns[c].name];
      if (ours != theirs && ++mismatches[columns[c].name] <= 3)
        ADD_FAILURE() << "frame " << i + 1 << " " << columns[c].name << ": ours '" << ours.toStdString()
                      << "', tshark '" << theirs.toStdString() << "'";
    }
  }
  for (const TsharkColumn& column : columns) {
    EXPECT_EQ(mismatches[column.name], 0) << column.name;
    EXPECT_GT(compared[column.name], 0) << column.name << " was never exercised";
  }
}

}  // namespace ethtest
