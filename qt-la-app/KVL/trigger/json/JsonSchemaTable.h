#pragma once
// The import schemas a JSON document can name in its root member
// "importSchema", and the reader of that member.
#include <cstddef>

class JsonSchemaTable {
 public:
  struct Entry {
    int id;
    const char* name;
  };
  // The program's table (also the remote-control configuration types).
  static constexpr int kStandardCount = 5;
  static const Entry kStandard[kStandardCount];
  // Size of the name buffer the remote file transfer passes.
  static constexpr size_t kNameBufferSize = 260;

  void Init(const Entry* entries, int count);
  // The table the program fills at start: 1 "Electrical Validation",
  // 2 "Power Sequence", 3 "Trigger" and "PX Trigger", 4 "Analog Measurement".
  void InitStandard();
  int IdOf(const char* name) const;
  const char* NameOf(int id) const;
  // The schema id of a document, 0 when it names none of the table or does
  // not parse; the name is copied into nameOut, cut to nameSize - 1 bytes.
  int ReadImportSchema(const char* text, size_t length, char* nameOut,
                       size_t nameSize = kNameBufferSize) const;

 private:
  const Entry* m_entries = nullptr;
  int m_count = 0;
};
