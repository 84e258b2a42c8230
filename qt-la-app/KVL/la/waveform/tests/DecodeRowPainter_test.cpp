#include "la/waveform/DecodeRowPainter.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A column into which many one-slot results fall is one segment; an idle
// segment that swallowed a packet shows a full-height stroke at its start
// (the packet is there, too small to see), one of idle results alone does
// not. The results of the column are crossed by searching their times, so
// which of them count must not depend on where the packet sits.
TEST(DecodeRowPainter, ColumnOfManyResultsShowsASwallowedPacketWherever) {
  constexpr int kW = 200, kH = 40;
  constexpr quint64 kPixel = 1000;  // ps per column
  struct Case {
    const char* what;
    int packetAt;  // index among the column's 200 results, -1 none
    bool stroke;
  } cases[] = {
      {"idle results only", -1, false},
      {"a packet in the middle", 100, true},
      {"a packet just before the last", 198, true},
      {"a packet first", 0, true},
  };
  for (const Case& c : cases) {
    FakeWaveformDecoder decoder;
    std::vector<quint64> times{0};
    for (int k = 0; k < 200; ++k) times.push_back(10 * kPixel + quint64(k) * 4);
    times.push_back(50 * kPixel);
    times.push_back(90 * kPixel);
    decoder.SetResults(times, QStringList());
    for (size_t k = 0; k < times.size(); ++k) decoder.format[k] = 0x21;  // idle, one slot
    if (c.packetAt >= 0) decoder.format[size_t(1 + c.packetAt)] = 0x01;
    decoder.format[times.size() - 2] = 0x01;  // the visible packet at 50 columns

    QImage base(kW, kH, QImage::Format_ARGB32), overlay(kW, kH, QImage::Format_ARGB32);
    base.fill(Qt::black);
    overlay.fill(Qt::transparent);
    CHINFO label;
    std::memset(static_cast<void*>(&label), 0, sizeof label);
    label.decoderIndex = 0;
    DecodeRowPainter::View view{0, qint64(kW * kPixel), qint64(kW * kPixel), 1000, false};
    {
      QPainter b(&base), o(&overlay);
      DecodeRowPainter(view, &decoder).Draw(&b, &o, label, 0, 0, kW, kH, Qt::green);
    }
    EXPECT_EQ(QColor(base.pixel(10, 3)) == QColor(Qt::green), c.stroke) << c.what;
    EXPECT_EQ(QColor(base.pixel(5, kH / 2)), QColor(Qt::green)) << c.what << ": the idle line before";
    EXPECT_EQ(QColor(base.pixel(30, 3)), QColor(Qt::black)) << c.what;
  }
}

}  // namespace
