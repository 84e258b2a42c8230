#pragma once
// What every clause trigger page must keep, checked the same way for each
// page at sample rates from none to 10 GHz: the image length, zeros before
// the payload but the channel bytes from 8, the packed clause at 48, the
// record copies in place, BuildCmd and Cancel leaving the record, and a
// stored record saved again off screen changing only the page's own bytes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "trigger/protocol/VirtualClauseTrig_UI.h"
#include "trigger/record/PackClauseCommon.h"

struct ProtocolPageKit {
  struct Copy {
    int image;
    int record;
    int length;
  };
  using Factory = std::function<VirtualClauseTrig_UI*(LaTrigRecord*, int channels, QWidget*)>;

  const char* name;
  int kind;
  Factory factory;
  int channelBytes;
  std::vector<Copy> copies;
  // Record ranges [begin, end) the page writes when it saves.
  std::vector<std::pair<int, int>> ownBytes;
  // Edits the shown page away from its defaults, as a person would.
  std::function<void(VirtualClauseTrig_UI*)> edit;

  static std::vector<int64_t> Rates() {
    return {0, 1, 100000000, 150000000, 200000000, 250000000, 400000000, 1000000000, 10000000000LL};
  }

  bool Owned(int byte) const {
    for (const auto& r : ownBytes)
      if (byte >= r.first && byte < r.second) return true;
    return false;
  }

  // The first byte where two records differ, or -1.
  static int FirstDifference(const LaTrigRecord& a, const LaTrigRecord& b) {
    for (int i = 0; i < LaTrigRecord::kSize; ++i)
      if (a.bytes[i] != b.bytes[i]) return i;
    return -1;
  }

  static void Click(VirtualClauseTrig_UI* page, const char* button) {
    auto* b = page->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // A record stored by the shown page at the rate, after the edit and OK.
  LaTrigRecord Stored(int64_t rate) const {
    LaTrigRecord r;
    r.Clear();
    {
      std::unique_ptr<VirtualClauseTrig_UI> blank(factory(&r, 0, nullptr));
      blank->ResetRecord(&r, 0);
    }
    r.setSampleRate(uint64_t(rate));
    r.setTriggerType(kind);
    std::unique_ptr<VirtualClauseTrig_UI> page(factory(&r, 16, nullptr));
    page->show();
    if (edit) edit(page.get());
    Click(page.get(), "bnOK");
    return r;
  }

  void ExpectInvariants(int64_t rate) const {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(rate) + " Hz");
    LaTrigRecord r = Stored(rate);
    // Bytes no page owns carry a background the page must leave alone.
    for (int i = 8; i < LaTrigRecord::kSize; ++i)
      if (!Owned(i) && (i < 28 || i >= 40)) r.bytes[i] = uint8_t(0xA5 ^ i);
    const LaTrigRecord stored = r;

    std::unique_ptr<VirtualClauseTrig_UI> page(factory(&r, 0, nullptr));
    const int length = page->GetCmdLength();
    std::unique_ptr<uint8_t[]> image(page->BuildCmd());
    ASSERT_TRUE(image);
    EXPECT_EQ(FirstDifference(r, stored), -1) << "BuildCmd changed the record";
    for (int i = 0; i < 48; ++i) {
      if (i < 8 || i >= 8 + channelBytes) {
        EXPECT_EQ(image[i], 0) << "image byte " << i;
      }
    }
    uint8_t packed[kClausePayloadSize];
    PackClauseCommon(r.clause(), packed, false);
    EXPECT_EQ(std::memcmp(image.get() + 48, packed, kClausePayloadSize), 0);
    int end = 48 + kClausePayloadSize;
    for (const Copy& c : copies) {
      EXPECT_EQ(std::memcmp(image.get() + c.image, r.bytes + c.record, size_t(c.length)), 0)
          << "copy of record " << c.record << " at image " << c.image;
      end = std::max(end, c.image + c.length);
    }
    EXPECT_EQ(end, length) << "image length";

    page->UpdateData(true);
    for (int i = 0; i < LaTrigRecord::kSize; ++i) {
      if (!Owned(i)) {
        EXPECT_EQ(r.bytes[i], stored.bytes[i]) << "foreign byte " << i << " changed";
      }
    }
    EXPECT_EQ(FirstDifference(r, stored), -1) << "a second save is not the same";

    std::unique_ptr<VirtualClauseTrig_UI> shown(factory(&r, 16, nullptr));
    shown->show();
    if (edit) edit(shown.get());
    Click(shown.get(), "bnDefault");
    Click(shown.get(), "bnCancel");
    EXPECT_EQ(FirstDifference(r, stored), -1) << "Cancel changed the record";
  }
};
