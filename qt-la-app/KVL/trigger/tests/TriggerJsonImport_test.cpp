// The trigger JSON import over documents written by Python's json module
// (tests/json/make_trigger_documents.py), and damaged documents.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "trigger/json/JsonSchemaTable.h"
#include "trigger/json/TriggerJsonImport.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

QByteArray Document(const char* name) {
  QFile f(qEnvironmentVariable("QRX_SOURCE_DIR") + "/qt-la-app/KVL/trigger/tests/json/" + name + ".json");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

struct Imported {
  bool ok = false;
  QString error;
  uint8_t image[kTriggerImportImageSize];
  LaTrigRecord record;
  // Image bytes by record offset.
  uint8_t at(int recordOffset) const { return image[recordOffset - LaTrigRecord::kClauseOffset]; }
  const uint8_t* block(int i) const { return image + I3C_TrigObj::kBlockOffset - 240 + 18 * i; }
  uint16_t word(int state) const { return LeBytes::Get16(image + 4 + 7 * state + 1); }
  uint8_t elseNibble(int state) const { return image[4 + 7 * state + 6] & 0x0F; }
  uint16_t limit(int k) const { return LeBytes::Get16(image + 347 - 240 + 2 * k); }
};

Imported Import(const QByteArray& text, uint64_t rate = 200000000) {
  Imported r;
  std::memset(r.image, 0xA5, sizeof r.image);
  r.record.Clear();
  std::memset(r.record.bytes + 48, 0x5A, 64);
  r.ok = ImportTrigger(text.constData(), rate, "MIPI I3C", r.image, &r.error, text.size(), &r.record);
  return r;
}

struct ErrorCase {
  const char* document;
  const char* validation;  // "" when the document passes
  const char* import;      // "" when it imports
};

const ErrorCase kErrorCases[] = {
    {"default_state", "", ""},
    {"px_schema", "", ""},
    {"duplicate_schema", "", ""},
    {"nine_states", "", "clause trigger array size invalid"},
    {"events_4_4_1", "", "too many clause events"},
    {"events_3_3_3", "", ""},
    {"version_2", "", ""},
    {"version_0", "", "Version must be >= 1"},
    {"version_1_0", "", "Version must be >= 1"},
    {"version_string", "", ""},
    {"protocol_rffe", "", "protocol mismatch (expected MIPI I3C, got MIPI RFFE)"},
    {"schema_power", "importSchema must be Trigger", "missing or invalid importSchema"},
    {"root_array", "importSchema must be Trigger", "protocol mismatch (expected MIPI I3C, got )"},
    {"no_protocol", "missing protocol", "protocol mismatch (expected MIPI I3C, got )"},
    {"node_not_object", "", "invalid clause trigger node"},
    {"node_without_event", "", "clause trigger node missing Event"},
};

}  // namespace

TEST(TriggerJsonImport, ValidationAndImportMessages) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.document);
    const QByteArray text = Document(c.document);
    QString error = "untouched";
    EXPECT_EQ(ValidateTriggerImport(text.constData(), &error, text.size()), *c.validation == 0);
    if (*c.validation) {
      EXPECT_EQ(error, c.validation);
    }
    const Imported r = Import(text);
    EXPECT_EQ(r.ok, *c.import == 0);
    if (*c.import) {
      EXPECT_EQ(r.error, c.import);
      // A failed import changes neither the image nor the record.
      EXPECT_EQ(r.image[0], 0xA5);
      EXPECT_EQ(r.record.bytes[48], 0x5A);
    }
  }
}

TEST(TriggerJsonImport, ArgumentsAndTextForms) {
  QString error;
  EXPECT_FALSE(ValidateTriggerImport(nullptr, &error, 0));
  EXPECT_EQ(error, "null payload");
  EXPECT_FALSE(ValidateTriggerImport("{", &error, 0));
  EXPECT_EQ(error, "invalid JSON");
  uint8_t image[kTriggerImportImageSize];
  EXPECT_FALSE(ImportTrigger("{}", 0, "MIPI I3C", nullptr, &error, 0, nullptr));
  EXPECT_EQ(error, "invalid arguments");
  EXPECT_FALSE(ImportTrigger("{}", 0, nullptr, image, &error, 0, nullptr));
  EXPECT_EQ(error, "invalid arguments");
  const QByteArray doc = Document("address_read");
  QByteArray rffe = doc;
  rffe.replace("MIPI I3C", "MIPI RFFE");
  EXPECT_FALSE(ImportTrigger(rffe.constData(), 0, "MIPI RFFE", image, &error, 0, nullptr));
  EXPECT_EQ(error, "protocol parser not implemented: MIPI RFFE");
  // The byte order mark and trailing blanks and NULs change nothing.
  const Imported bare = Import(doc);
  const Imported marked = Import("\xEF\xBB\xBF" + doc + QByteArray("\r\n\0\0", 4));
  ASSERT_TRUE(bare.ok);
  ASSERT_TRUE(marked.ok) << marked.error.toStdString();
  EXPECT_EQ(std::memcmp(bare.image, marked.image, sizeof bare.image), 0);
  // Content after the document passes the lenient check but not the import.
  const QByteArray trailing = doc + " {}";
  EXPECT_TRUE(ValidateTriggerImport(trailing.constData(), nullptr, trailing.size()));
  const Imported t = Import(trailing);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.error, "invalid JSON");
  // A NUL-terminated text without a length.
  EXPECT_TRUE(ImportTrigger(doc.constData(), 0, "MIPI I3C", image, &error, 0, nullptr));
}

TEST(TriggerJsonImport, StateMachine) {
  const Imported d = Import(Document("default_state"));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.at(243) & 0x0F, 1);
  EXPECT_EQ(d.at(244), 0x01);
  EXPECT_EQ(d.word(0) & 0x0FFF, 0x0200);
  EXPECT_EQ(d.elseNibble(0), 1);
  EXPECT_EQ(uint32_t(d.record.stateButton(0)), 0x80000001u);
  EXPECT_EQ(d.record.stateButton(1), 0);
  EXPECT_EQ(d.record.bytes[112], 0);  // only the state buttons are written

  const Imported e = Import(Document("empty_states"));
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(std::memcmp(d.image, e.image, sizeof d.image), 0);

  const Imported s = Import(Document("events_3_3_3"));
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(uint32_t(s.record.stateButton(0)), 0x80000007u);
  EXPECT_EQ(uint32_t(s.record.stateButton(1)), 0x80010038u);
  EXPECT_EQ(uint32_t(s.record.stateButton(2)), 0x800200C0u);
  EXPECT_EQ(s.at(244 + 14), 0xC0);        // state 2's condition mask
  EXPECT_EQ(s.word(0) & 0x01F0, 0x0120);  // AND, next state 1 (stored + 1)
  EXPECT_EQ(s.word(2) & 0x02F0, 0x0200);  // the trigger state

  const Imported f = Import(Document("false_branch_5"));
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.elseNibble(0), 1);  // 5 is outside three states: state 0
  EXPECT_EQ(f.elseNibble(2), 2);  // false branch to state 1
}

TEST(TriggerJsonImport, EventPatterns) {
  const Imported a = Import(Document("address_read"));
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.block(0)[0] & 3, 1);
  EXPECT_EQ(a.block(0)[1], 0xA1);
  EXPECT_EQ(a.block(0)[4], 0xFF);
  EXPECT_EQ(a.block(0)[7], 0x11);  // NACK: value 1 with care
  const Imported x = Import(Document("address_5x"));
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.block(0)[1], 0xA0);
  EXPECT_EQ(x.block(0)[4], 0xE0);
  const Imported hex = Import(Document("address_0x50"));
  ASSERT_TRUE(hex.ok);
  EXPECT_EQ(hex.block(0)[0] & 3, 0);
  EXPECT_EQ(hex.block(0)[4], 0);
  const Imported ccc = Import(Document("ccc_xx"));
  ASSERT_TRUE(ccc.ok);
  EXPECT_EQ(ccc.block(0)[0] & 3, 0);
  const Imported both = Import(Document("address_ccc_06"));
  ASSERT_TRUE(both.ok);
  const uint8_t* b = both.block(0);
  EXPECT_EQ(b[0], 0x82);  // CCC header, fixed offset
  EXPECT_EQ(b[1], 0xA0);
  EXPECT_EQ(b[4], 0xFF);
  EXPECT_EQ(b[2], 0x06);
  EXPECT_EQ(b[5], 0xFF);
  EXPECT_EQ(b[7], 0x22);  // T-bit 1 with care beside a don't-care ACK
  EXPECT_EQ(b[8], 2);     // offset 0 + two data bytes
  EXPECT_EQ(b[11], 0xA5);
  EXPECT_EQ(b[12], 0x03);
  EXPECT_EQ(b[15], 0xFF);
  EXPECT_EQ(b[16], 0x0F);
  EXPECT_EQ(b[17], 0x80);               // data byte 0 T-bit 0 with care
  EXPECT_EQ(both.word(0) & 0x0100, 0);  // "OR"
  const Imported t = Import(Document("tbit_x"));
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.block(0)[7], 0);
}

TEST(TriggerJsonImport, ProtocolConfig) {
  const Imported t = Import(Document("timing_thigh"));
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.at(345) & 0x20, 0x20);
  const uint16_t expected[8] = {800, 800, 50, 50, 800, 2500, 800, 300};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(t.limit(k), expected[k]) << k;
  // At 100 MHz a sample period holds two 5 ns ticks.
  const Imported slow = Import(Document("timing_thigh"), 100000000);
  EXPECT_EQ(slow.limit(7), 150);
  const Imported none = Import(Document("timing_empty"));
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.at(345) & 0x20, 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(none.limit(k), 0);
  const Imported c = Import(Document("config_full"));
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(LeBytes::Get32(c.image + 329 - 240), 5u);
  EXPECT_EQ(LeBytes::Get32(c.image + 333 - 240), 1u);  // a negative SDA becomes 1
  EXPECT_EQ(c.at(344), 0x28);
  EXPECT_EQ(c.at(346), 0x84);
  EXPECT_EQ(c.at(345), 0x08);
}

TEST(TriggerJsonImport, SchemaOfTheDocuments) {
  JsonSchemaTable table;
  table.InitStandard();
  char name[JsonSchemaTable::kNameBufferSize];
  const QByteArray px = Document("px_schema");
  EXPECT_EQ(table.ReadImportSchema(px.constData(), size_t(px.size()), name), 3);
  EXPECT_STREQ(name, "PX Trigger");
  const QByteArray dup = Document("duplicate_schema");
  EXPECT_EQ(table.ReadImportSchema(dup.constData(), size_t(dup.size()), name), 3);
}

// Cut and damaged documents: an import or an error, never a crash (the
// trigger tests also run under AddressSanitizer).
TEST(TriggerJsonImport, DamagedDocumentsImportOrFail) {
  for (const char* name : {"address_ccc_06", "events_3_3_3", "config_full", "timing_thigh"}) {
    const QByteArray doc = Document(name);
    int imported = 0;
    int failed = 0;
    auto attempt = [&](const QByteArray& text) {
      QString error;
      ValidateTriggerImport(text.constData(), &error, text.size());
      const Imported r = Import(text);
      if (r.ok) {
        ++imported;
      } else {
        ++failed;
        EXPECT_FALSE(r.error.isEmpty());
      }
    };
    for (int cut = 1; cut < doc.size(); ++cut) attempt(doc.left(cut));
    for (int i = 0; i < doc.size(); ++i) {
      for (char c : {char(doc[i] ^ 0x20), '"', '[', '9', '\0', char(0xFF)}) {
        QByteArray flipped = doc;
        flipped[i] = c;
        attempt(flipped);
      }
    }
    EXPECT_GT(imported, 0) << name;
    EXPECT_GT(failed, 0) << name;
  }
}
