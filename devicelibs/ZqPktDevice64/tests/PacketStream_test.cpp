#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DmaStateReader.h"
#include "PacketFormat.h"
#include "PktIOParser.h"
#include "PsStreamReader.h"
#include "ZqUSBPktDevice.h"

namespace {

using zqpkt::DMAState;
using zqpkt::DmaStateReader;
using zqpkt::PktIOParser;
using zqpkt::PSResponseHeader;
using zqpkt::PsStreamReader;

using Bytes = std::vector<uint8_t>;

void putLe(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putBe(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void packet(Bytes& b, uint8_t axis, const Bytes& payload) {
  const size_t words = (payload.size() + 3) / 4;
  b.insert(b.end(), {axis, 0, static_cast<uint8_t>(words), static_cast<uint8_t>(words >> 8)});
  b.insert(b.end(), payload.begin(), payload.end());
  b.insert(b.end(), words * 4 - payload.size(), 0);
}

struct Piece {
  uint8_t axis;
  Bytes data;
  bool last;
};

// A parser that records what every axis receives.
struct RecordingParser {
  RecordingParser() {
    for (int axis : {0x01, 0x80, 0x81, 0x8F})
      parser.setHandler(static_cast<uint8_t>(axis), [this](uint8_t a, const uint8_t* d, size_t n, bool last) {
        pieces.push_back({a, Bytes(d, d + n), last});
      });
  }
  Bytes joined(uint8_t axis) const {
    Bytes all;
    for (const Piece& p : pieces)
      if (p.axis == axis) all.insert(all.end(), p.data.begin(), p.data.end());
    return all;
  }
  PktIOParser parser;
  std::vector<Piece> pieces;
};

Bytes counting(size_t n, uint8_t start = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i);
  return b;
}

TEST(PktIOParser, FindsItsStepOnlyInALargeEnoughFirstBuffer) {
  const Bytes payload = counting(40);
  struct Case {
    const char* name;
    size_t garbage;
    int resyncWords;
    bool expectDelivered;
  } cases[] = {
      {"small first buffer is parsed from byte 0", 0, 0, true},
      {"garbage then three resync words", 4000, 3, true},
      {"two resync words are not enough", 2000, 2, false},
  };
  for (const Case& c : cases) {
    RecordingParser r;
    Bytes stream;
    for (size_t i = 0; i < c.garbage; ++i) stream.push_back(static_cast<uint8_t>(0x11 + i % 200));
    for (int i = 0; i < c.resyncWords; ++i) putLe(stream, zqpkt::kResyncWord);
    packet(stream, 0x01, payload);
    if (c.garbage == 0) {
      ASSERT_LT(stream.size(), PktIOParser::kResyncMinimum);
    }
    ASSERT_TRUE(r.parser.ParsePktIO(stream.data(), stream.size()));
    EXPECT_EQ(r.joined(0x01) == payload, c.expectDelivered) << c.name;
    EXPECT_EQ(r.parser.inStep(), c.expectDelivered) << c.name;
  }
  PktIOParser parser;
  EXPECT_FALSE(parser.ParsePktIO(nullptr, 4));
  EXPECT_TRUE(parser.ParsePktIO(nullptr, 0));
}

// Packets split at every byte position, empty resync packets between them
// and an axis without a handler: every payload byte arrives, in order, and
// only the final piece of a packet is flagged last.
TEST(PktIOParser, PacketsSplitAnywhereArriveWhole) {
  const Bytes la = counting(400);
  const Bytes fc = {1, 2, 3, 4};
  Bytes stream;
  packet(stream, 0x01, la);
  putLe(stream, zqpkt::kResyncWord);
  packet(stream, 0x3C, counting(12));
  packet(stream, 0x81, fc);
  packet(stream, 0x01, la);
  for (size_t cut = 1; cut < stream.size(); cut += 1) {
    RecordingParser r;
    ASSERT_TRUE(r.parser.ParsePktIO(stream.data(), cut));
    ASSERT_TRUE(r.parser.ParsePktIO(stream.data() + cut, stream.size() - cut));
    Bytes both = la;
    both.insert(both.end(), la.begin(), la.end());
    ASSERT_EQ(r.joined(0x01), both) << "cut at " << cut;
    ASSERT_EQ(r.joined(0x81), fc) << "cut at " << cut;
    int lastFlags = 0;
    for (const Piece& p : r.pieces) lastFlags += p.last;
    ASSERT_EQ(lastFlags, 3) << "cut at " << cut;
  }
}

struct DmaRecorder {
  DmaRecorder() : reader(mutex) {
    reader.setListener([this](const DMAState& previous, const DMAState& current) {
      previousNxt.push_back(previous.nxt);
      states.push_back(current);
    });
  }
  std::mutex mutex;
  DmaStateReader reader;
  std::vector<uint8_t> previousNxt;
  std::vector<DMAState> states;
};

Bytes dmaMessage(uint8_t size, uint8_t nxt, char letter, const Bytes& slotBytes) {
  Bytes m;
  putBe(m, zqpkt::kDmaStateMagic);
  m.insert(m.end(), {size, nxt, 0, static_cast<uint8_t>(letter)});
  const size_t slots = static_cast<size_t>(DMAState::slotCount(size));
  Bytes slotArea((slots * 2 + 31) / 32 * 4, 0);
  std::copy(slotBytes.begin(), slotBytes.end(), slotArea.begin());
  m.insert(m.end(), slotArea.begin(), slotArea.end());
  return m;
}

TEST(DmaStateReader, MessageLengthFollowsTheSlotCount) {
  struct Case {
    uint8_t size;
    int slots;
    size_t words;
  } cases[] = {{0, 1, 3},    {2, 4, 3},    {4, 16, 3},    {5, 32, 4},
               {8, 256, 18}, {9, 256, 18}, {31, 256, 18}, {32, 1, 3}};
  for (const Case& c : cases) {
    DmaRecorder r;
    const Bytes message = dmaMessage(c.size, 7, 'K', {});
    ASSERT_EQ(message.size(), c.words * 4) << int(c.size);
    r.reader.feed(message.data(), message.size() - 1);
    EXPECT_TRUE(r.states.empty()) << "incomplete message, size " << int(c.size);
    r.reader.feed(message.data() + message.size() - 1, 1);
    ASSERT_EQ(r.states.size(), 1u) << int(c.size);
    EXPECT_EQ(r.states[0].slotCount(), c.slots);
    EXPECT_EQ(r.states[0].nxt, 7);
  }
}

TEST(DmaStateReader, DecodesSlotsSkipsRepeatsAndBadHeaders) {
  DmaRecorder r;
  // Slot k sits in byte k/4 of the slot area, bits 2(k mod 4) upwards.
  const Bytes message = dmaMessage(4, 0x10, 'B', {0xE4, 0x03});
  Bytes stream;
  putBe(stream, 0x12345678);  // not the magic: dropped
  stream.insert(stream.end(), message.begin(), message.end());
  stream.insert(stream.end(), message.begin(), message.end());  // a repeat changes nothing
  stream.insert(stream.end(), message.begin(), message.end() - 4);
  r.reader.feed(stream.data(), stream.size());
  ASSERT_EQ(r.states.size(), 1u);
  const DMAState& s = r.states[0];
  EXPECT_EQ(s.state, 'B');
  EXPECT_EQ(std::vector<int>(s.slots, s.slots + 6), std::vector<int>({0, 1, 2, 3, 3, 0}));
  EXPECT_EQ(s.busySlots(), 4);
  EXPECT_EQ(s.format(), "STATE: B, NXT: 10, NAK: 00, Size: 04, Slots[u2]: 0,1,2,3,3,0,0,0,0,0,0,0,0,0,0,0");
  const Bytes other = dmaMessage(4, 0x11, 'Q', {});
  // The cut-off message takes the next word as its slot word; the word
  // after it is no header and is dropped.
  r.reader.feed(other.data() + 4, other.size() - 4);
  r.reader.feed(other.data(), other.size());
  ASSERT_EQ(r.states.size(), 3u);
  EXPECT_EQ(r.states[2].state, 'E') << "an unknown letter reads as E";
  EXPECT_EQ(r.previousNxt.back(), 0x10);
}

TEST(PsStreamReader, ReadsResponsesAcrossPiecesWithPadding) {
  PsStreamReader reader;
  std::vector<std::pair<PSResponseHeader, Bytes>> done;
  Bytes body;
  reader.setListener([&](const PSResponseHeader& h, const uint8_t* d, size_t n, bool last) {
    body.insert(body.end(), d, d + n);
    if (last) {
      done.push_back({h, body});
      body.clear();
    }
  });
  Bytes stream = {'x', 'P', 'P', 'X', 'R', 'E'};
  putLe(stream, 0x80000001);
  putLe(stream, 5);
  putLe(stream, 9);
  putLe(stream, 0);
  stream.insert(stream.end(), {1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE});  // 3 padding bytes
  stream.insert(stream.end(), {'P', 'X', 'R', 'E'});
  putLe(stream, 0x80000002);
  putLe(stream, 0);
  putLe(stream, 10);
  putLe(stream, 4);
  for (size_t i = 0; i < stream.size(); ++i) reader.feed(&stream[i], 1);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].first.serial, 9u);
  EXPECT_EQ(done[0].second, Bytes({1, 2, 3, 4, 5}));
  EXPECT_EQ(done[1].first.status, 4u);
  EXPECT_TRUE(done[1].second.empty());
}

// Whatever a broken device sends, the parser and the readers behind it stay
// within their buffers (run under AddressSanitizer).
TEST(PktIOParser, RandomBytesPassThroughTheReadersHarmlessly) {
  std::mutex mutex;
  DmaStateReader dma(mutex);
  PsStreamReader ps;
  size_t psBytes = 0;
  ps.setListener([&](const PSResponseHeader&, const uint8_t*, size_t n, bool) { psBytes += n; });
  PktIOParser parser;
  parser.setHandler(0x8F, [&](uint8_t, const uint8_t* d, size_t n, bool) { dma.feed(d, n); });
  parser.setHandler(0x80, [&](uint8_t, const uint8_t* d, size_t n, bool) { ps.feed(d, n); });
  uint32_t random = 99;
  auto next = [&] { return random = random * 1103515245u + 12345u; };
  Bytes noise(1 << 20);
  for (auto& b : noise) b = static_cast<uint8_t>(next() >> 16);
  // Bias towards the axes that have readers and towards their magic words.
  for (size_t i = 0; i + 8 < noise.size(); i += 997) {
    noise[i] = (next() >> 16) & 1 ? 0x8F : 0x80;
    noise[i + 2] = static_cast<uint8_t>(next() >> 20);
    noise[i + 3] = 0;
    std::memcpy(&noise[i + 4], noise[i] == 0x8F ? "\x55\x33\x4D\x4D" : "PXRE", 4);
  }
  const uint8_t emptyPacket[4] = {0xFE, 0xED, 0, 0};
  ASSERT_TRUE(parser.ParsePktIO(emptyPacket, 4));  // in step from here on
  for (size_t at = 0; at < noise.size();) {
    const size_t n = std::min<size_t>(noise.size() - at, 1 + (next() >> 8) % 5000);
    ASSERT_TRUE(parser.ParsePktIO(noise.data() + at, n));
    at += n;
  }
  EXPECT_TRUE(parser.inStep());
  EXPECT_GT(psBytes, 0u);
}

TEST(PacketFraming, TransfersHaveTheirSizesAndLengthFields) {
  struct Case {
    size_t data;
    size_t transfer;
    uint16_t lengthField;
  } commands[] = {{0, 1024, 3}, {16, 1024, 7}, {1004, 1024, 254}, {1005, 2048, 255}, {256016, 257024, 64007}};
  for (const Case& c : commands) {
    const Bytes data(c.data, 0xAB);
    const Bytes p =
        zqpkt::ZqUSBPktDevice::BuildCommandPacket(0x8000001D, 0x42, 0xABCDEF, data.data(), data.size());
    EXPECT_EQ(p.size(), c.transfer) << c.data;
    EXPECT_EQ(zqpkt::getLe16(&p[6]), c.lengthField) << c.data;
    EXPECT_EQ(zqpkt::getLe32(&p[12]), c.data);
    EXPECT_EQ(p[5], 0x42);
    EXPECT_EQ(zqpkt::getLe32(&p[16]), 0xABCDEFu);
  }
  const Bytes axis = zqpkt::ZqUSBPktDevice::BuildAxisPacket(0x82, 0, "abcde", 5);
  EXPECT_EQ(axis.size(), 8u + 32u);
  EXPECT_EQ(zqpkt::getLe16(&axis[6]), 8);
  EXPECT_EQ(zqpkt::getLe32(&axis[0]), zqpkt::kPktHeaderMagic);
  const uint8_t word[4] = {1, 0, 0, 2};
  EXPECT_EQ(zqpkt::ZqUSBPktDevice::BuildAxisPacket(0x81, 0, word, 4).size(), 24u);
}

TEST(PacketFraming, ImageModeFollowsTheMagic) {
  struct Case {
    std::string bytes;
    int mode;
  } cases[] = {{std::string("\x7F"
                            "ELF\x02",
                            5),
                3},
               {std::string("ZqEncPS\0x", 9), 3},
               {std::string("ZqEncPS", 7), 2},
               {std::string("ZqEncPSX", 8), 2},
               {std::string("\x7F"
                            "EL",
                            3),
                2},
               {std::string(300, '\xFF'), 2}};
  for (const Case& c : cases)
    EXPECT_EQ(zqpkt::ZqUSBPktDevice::DetectImageMode(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                     c.bytes.size()),
              c.mode)
        << c.bytes.size();
}

}  // namespace
