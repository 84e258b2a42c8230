#pragma once
// Reads an I3C trigger JSON document (strict parse) into the I3C clause
// model and produces the record bytes it stores.
#include <QString>
#include <cstdint>

#include "trigger/json/JsonParser.h"

class I3C_ClauseStruct;
struct LaTrigRecord;

class JsonI3CTrigger : public JsonParser {
 public:
  // text: length bytes (a NUL ends it earlier).
  bool Parse(const char* text, size_t length, uint64_t sampleRate, uint8_t* image267, LaTrigRecord* record);
  const QString& ErrorText() const { return m_error; }

  bool ParseRoot(const Value& root, uint64_t sampleRate, uint8_t* image267, LaTrigRecord* record);
  bool ParseProtocolConfig(const Value& config, I3C_ClauseStruct& model);
  bool ParseClauseTrigger(const Value& states, I3C_ClauseStruct& model);
  bool ParseEvent(const Value& event, int state, int eventIndex, I3C_ClauseStruct& model);

  static void ResetI3CImportDefaults(I3C_ClauseStruct& model);
  static bool IsAndLogic(const Value& event);

 private:
  bool Fail(const char* message) {
    m_error = QString::fromLatin1(message);
    return false;
  }
  QString m_error;
};
