#include "SimScopeInstrument.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "SimScopeHeader.h"
#include "SimScopeWaveform.h"

namespace {

using simscope::HeaderMatches;

bool matchesAny(std::initializer_list<const char*> patterns, const std::string& header,
                int* number = nullptr) {
  for (const char* pattern : patterns)
    if (HeaderMatches(pattern, header, number)) return true;
  return false;
}

int trailingNumber(const std::string& text, int fallback) {
  size_t digits = text.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
  if (digits == text.size() || text.size() - digits > 3) return fallback;
  return std::atoi(text.c_str() + digits);
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

const char* const kTriggerModeHeaders[] = {"TRIGger:A:MODe",  ":TRIGger:SWEep", ":TRIGger1:MODE",
                                           ":TRIGger:A:MODE", ":TRIGger:MODe",  "TRIG_MODE"};

}  // namespace

std::string SimScopeBrandIdentity(int brand) {
  switch (brand) {
    case 2:
      return "AGILENT TECHNOLOGIES,DSO-X 3034A,MY52160001,02.43.2018020635";
    case 3:
      return "GW,GDS-2104E,P930116,V1.28";
    case 4:
      return "HAMEG,HMO3054,012345678,05.886";
    case 5:
      return "KEYSIGHT TECHNOLOGIES,DSOX3024T,MY59000001,07.50.2021102830";
    case 6:
      return "LECROY,WAVESURFER3024,LCRY0001,8.5.1";
    case 7:
      return "Rohde&Schwarz,RTB2004,1333.1005k04/102030,02.300";
    case 8:
      return "TEKTRONIX,MSO54,C012345,CF:91.1CT FV:1.0";
    case 1:
      return "TELVO-DK-3100A,TVS00001,V2.10";
    default:
      return "TELVO,SIMSCOPE,0,1.0";
  }
}

SimScopeInstrument::SimScopeInstrument(const SimScopeOptions& options) : options_(options) {}

std::vector<std::string> SimScopeInstrument::CommandLog() const {
  std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

std::string SimScopeInstrument::TriggerMode() const {
  std::lock_guard<std::mutex> guard(lock_);
  return options_.triggerMode;
}

SimScopeOptions SimScopeInstrument::Options() const {
  std::lock_guard<std::mutex> guard(lock_);
  return options_;
}

void SimScopeInstrument::SetOptions(const SimScopeOptions& options) {
  std::lock_guard<std::mutex> guard(lock_);
  options_ = options;
}

std::string SimScopeInstrument::ReplyEnd() const {
  std::lock_guard<std::mutex> guard(lock_);
  return options_.brand == 3 ? "\r\n" : "\n";
}

void SimScopeInstrument::queueError(const std::string& entry) {
  if (options_.errorQueue && errors_.size() < 32) errors_.push_back(entry);
}

bool SimScopeInstrument::refused(const std::string& line) const {
  for (const std::string& prefix : options_.refusedPrefixes)
    if (!prefix.empty() && ::strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) return true;
  return false;
}

std::string SimScopeInstrument::Handle(const std::string& line) {
  std::lock_guard<std::mutex> guard(lock_);
  log_.push_back(line);
  std::string text = trimmed(line);
  if (options_.brand == 1) return telvo_.Handle(text, options_, refused(text));
  if (text.empty()) return std::string();
  if (refused(text)) {
    queueError("-221,\"Settings conflict\"");
    return std::string();
  }
  // Several commands on one line, separated by ";", as Tektronix writes
  // them; only the last reply is kept.
  std::string reply;
  std::string lastRoot;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t semicolon = text.find(';', start);
    std::string part =
        trimmed(text.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
    start = semicolon == std::string::npos ? text.size() + 1 : semicolon + 1;
    if (part.empty()) continue;
    const size_t space = part.find_first_of(" \t");
    std::string header = part.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : trimmed(part.substr(space));
    // A following command without a leading colon continues the tree of the
    // previous one ("TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE").
    if (!lastRoot.empty() && header[0] != ':' && header[0] != '*' && header.find(':') == std::string::npos)
      header = lastRoot + header;
    const size_t lastColon = header.rfind(':');
    lastRoot = lastColon == std::string::npos ? std::string() : header.substr(0, lastColon + 1);
    std::string answer = handleLocked(header, argument);
    if (!answer.empty()) reply = answer;
  }
  if (options_.silent) return std::string();
  return reply;
}

std::string SimScopeInstrument::handleLocked(const std::string& header, const std::string& argument) {
  const std::string end = options_.brand == 3 ? "\r\n" : "\n";
  int number = 1;
  std::string common = header;
  for (char& c : common) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (common == "*IDN?") {
    std::string identity =
        options_.identity.empty() ? SimScopeBrandIdentity(options_.brand) : options_.identity;
    if (options_.wrongIdentity) identity = SimScopeBrandIdentity(options_.brand == 8 ? 5 : 8);
    return identity + end;
  }
  const auto fixed = options_.fixedReplies.find(common);
  if (fixed != options_.fixedReplies.end()) return fixed->second + end;
  if (options_.brand == 8) {
    const std::string tek = tektronix(header, end);
    if (!tek.empty()) return tek;
  }
  if (options_.brand == 2 || options_.brand == 5) {
    const std::string agilent = keysight(header, common, end);
    if (!agilent.empty()) return agilent;
  }
  if (options_.brand == 3) {
    const std::string gw = gwInstek(header, end);
    if (!gw.empty()) return gw;
  }
  if (options_.brand == 4 || options_.brand == 7) {
    const std::string rs = rohde(header, argument, end);
    if (!rs.empty()) return rs;
  }
  if (options_.brand == 6) {
    const std::string lc = lecroy(header, argument, end);
    if (!lc.empty()) return lc;
  }
  if (common == "*CLS") {
    errors_.clear();
    return std::string();
  }
  if (common == "*RST") return std::string();
  if (common == "*OPC?") return "1" + end;
  if (matchesAny({":SYSTem:ERRor?", ":SYSTem:ERRor:NEXT?"}, header)) {
    if (!options_.errorQueue) return std::string();
    if (errors_.empty()) return "0,\"No error\"" + end;
    const std::string entry = errors_.front();
    errors_.erase(errors_.begin());
    return entry + end;
  }
  if (matchesAny({"CH#:SCAle?", "CH#:SCAL?", ":CHANnel#:SCALe?", "C#:VOLT_DIV?", "C#:VDIV?"}, header,
                 &number)) {
    if (number >= 1 && number <= options_.channels) return "1.0E-1" + end;
    queueError("-113,\"Undefined header\"");
    return options_.answerBeyondChannels ? "0" + end : std::string();
  }
  if (matchesAny({"SELect:CH#?", ":CHANnel#:DISPlay?", ":CHANnel#:STATe?"}, header, &number)) {
    if (number < 1 || number > options_.channels) {
      queueError("-113,\"Undefined header\"");
      return std::string();
    }
    return ((options_.channelsOn >> (number - 1)) & 1u ? "1" : "0") + end;
  }
  for (const char* pattern : kTriggerModeHeaders) {
    // Agilent and Keysight choose the trigger type with :TRIGger:MODE; their
    // mode is the sweep.
    if ((options_.brand == 2 || options_.brand == 5) && std::string(pattern) == ":TRIGger:MODe") continue;
    const std::string query = std::string(pattern) + "?";
    if (HeaderMatches(query.c_str(), header)) return options_.triggerMode + end;
    if (HeaderMatches(pattern, header)) {
      if (!argument.empty()) options_.triggerMode = argument;
      if (::strcasecmp(argument.c_str(), "SINGLE") == 0) {
        armed_ = true;
        polls_ = 0;
      }
      return std::string();
    }
  }
  if (matchesAny({":SINGle", ":DIGitize", ":SING"}, header) ||
      (HeaderMatches("ACQuire:STATE", header) &&
       (::strcasecmp(argument.c_str(), "RUN") == 0 || argument == "1" ||
        ::strcasecmp(argument.c_str(), "ON") == 0))) {
    armed_ = true;
    polls_ = 0;
    return std::string();
  }
  const bool stateQuery =
      matchesAny({"TRIGger:STATE?", ":OPERegister:CONDition?", ":STATus:OPERation:CONDition?",
                  "ACQuire:STATE?", ":AER?", "INR?", ":ACQuire#:STATe?"},
                 header);
  if (stateQuery) {
    const bool waiting = armed_ && polls_ < options_.pollsBeforeTrigger;
    if (armed_) ++polls_;
    if (!waiting) armed_ = false;
    if (HeaderMatches("TRIGger:STATE?", header)) return std::string(waiting ? "READY" : "SAVE") + end;
    if (matchesAny({":OPERegister:CONDition?", ":STATus:OPERation:CONDition?"}, header))
      return std::string(waiting ? "8" : "0") + end;
    if (HeaderMatches("ACQuire:STATE?", header)) return std::string(waiting ? "1" : "0") + end;
    // LeCroy: bit 13 ready for the trigger, bit 0 a new acquisition.
    if (HeaderMatches("INR?", header)) return std::string(waiting ? "8192" : "8193") + end;
    return std::string(waiting ? "0" : "1") + end;
  }
  if (matchesAny({"HORizontal:RECOrdlength", ":ACQuire:POINts", ":WAVeform:POINts", ":ACQuire:RECOrdlength"},
                 header)) {
    const long points = std::strtol(argument.c_str(), nullptr, 10);
    if (points >= 1 && points <= 100000000) options_.recordLength = static_cast<int>(points);
    return std::string();
  }
  if (matchesAny(
          {"HORizontal:RECOrdlength?", ":ACQuire:POINts?", ":WAVeform:POINts?", ":ACQuire:RECOrdlength?"},
          header))
    return std::to_string(options_.recordLength) + end;
  if (matchesAny({"HORizontal:SAMPLERate?", ":ACQuire:SRATe?"}, header)) return "1.0E+9" + end;
  if (matchesAny({"WFMOutpre:XINcr?", ":WAVeform:XINCrement?"}, header)) return "1.0E-9" + end;
  if (matchesAny({"WFMOutpre:YMUlt?", ":WAVeform:YINCrement?"}, header)) return "4.0E-3" + end;
  if (matchesAny({"WFMOutpre:YOFf?", "WFMOutpre:YZEro?", ":WAVeform:YORigin?", ":WAVeform:XORigin?"}, header))
    return "0.0E+0" + end;
  if (HeaderMatches(":WAVeform:YREFerence?", header)) return "128" + end;
  // Channel settings as a front panel left them: DC coupled, full
  // bandwidth, a 1:1 probe, centred; the trigger in the middle.
  if (matchesAny({"CH#:POSition?", ":WAVeform:XREFerence?"}, header)) return "0" + end;
  if (matchesAny({"CH#:COUPling?", ":CHANnel#:COUPling?"}, header)) return "DC" + end;
  if (matchesAny({"CH#:BANdwidth?", ":CHANnel#:BWLimit?"}, header)) return "0" + end;
  if (matchesAny({"CH#:PROBEFunc:EXTAtten?", ":CHANnel#:PROBe?"}, header)) return "1" + end;
  if (HeaderMatches("HORizontal:POSition?", header)) return "50" + end;
  if (matchesAny({"DATa:SOURce", ":WAVeform:SOURce"}, header)) {
    const int channel = trailingNumber(argument, 0);
    if (channel >= 1 && channel <= options_.channels)
      source_ = channel;
    else
      queueError("-224,\"Illegal parameter value\"");
    return std::string();
  }
  if (matchesAny({"CURVe?", ":WAVeform:DATA?"}, header)) return block(source_);
  if (matchesAny({":CHANnel#:DATA?", ":ACQuire#:MEMory?", "C#:WF?"}, header, &number)) {
    if (number < 1 || number > options_.channels) {
      queueError("-113,\"Undefined header\"");
      return std::string();
    }
    return block(number);
  }
  if (matchesAny({"WFMOutpre?", ":WAVeform:PREamble?"}, header)) return preamble() + end;
  if (matchesAny({"DATa:ENCdg", "COMM_FORMAT"}, header))
    signedSamples_ = argument.rfind("RIB", 0) == 0 || common == "COMM_FORMAT";
  if (HeaderMatches(":WAVeform:FORMat", header)) signedSamples_ = true;
  // Rohde & Schwarz: "INT, 8" signed, "UINT, 8" offset binary; kept as
  // set for the query below.
  if (HeaderMatches(":FORMat", header) && (options_.brand == 4 || options_.brand == 7))
    signedSamples_ = ::strncasecmp(argument.c_str(), "INT", 3) == 0;
  if (HeaderMatches(":WAVeform:UNSigned", header)) {
    signedSamples_ = !(argument == "1" || ::strcasecmp(argument.c_str(), "ON") == 0);
    settings_["WAVEFORM:UNSIGNED"] = signedSamples_ ? "0" : "1";
    return std::string();
  }
  std::string key = common;
  if (!key.empty() && key[0] == ':') key.erase(0, 1);
  if (!key.empty() && key.back() == '?') {
    key.pop_back();
    const auto found = settings_.find(key);
    if (found != settings_.end()) return found->second + end;
    queueError("-113,\"Undefined header\"");
    return std::string();
  }
  if (!argument.empty()) settings_[key] = argument;
  return std::string();
}

std::string SimScopeInstrument::tektronix(const std::string& header, const std::string& end) {
  // What the first-generation Tektronix driver asks besides the shared
  // SCPI: the older families' preamble and horizontal queries.
  if (simscope::HeaderMatches("BUSY?", header)) return std::string(armed_ ? "1" : "0") + end;
  if (simscope::HeaderMatches("TRIGger:STATE?", header) && armed_ && polls_ == 0) {
    // Collecting the pre-trigger part first, then ready for the trigger.
    ++polls_;
    if (polls_ > options_.pollsBeforeTrigger) armed_ = false;
    return "ARMED" + end;
  }
  if (simscope::HeaderMatches("WFMPre:XINcr?", header)) return "1.0E-9" + end;
  if (simscope::HeaderMatches("WFMPre:YMUlt?", header)) return "4.0E-3" + end;
  if (simscope::HeaderMatches("WFMPre:YOFf?", header)) return "0.0E+0" + end;
  if (matchesAny({"HORizontal:MAIN:SAMPLERate?"}, header)) return "1.0E+9" + end;
  if (matchesAny({"HORizontal:DELay:MODe?", "HORizontal:DELay:STATe?"}, header)) return "0" + end;
  if (matchesAny({"HORizontal:DELay:TIMe?"}, header)) return "0.0E+0" + end;
  if (matchesAny({"HORizontal:TRIGger:POSition?"}, header)) return "50" + end;
  if (matchesAny({"HORizontal:SCAle?", "HORizontal:MAIN:SCAle?"}, header)) return "1.0E-6" + end;
  int number = 1;
  if (matchesAny({"CH#:OFFSet?"}, header, &number)) return "0.0E+0" + end;
  if (matchesAny({"CH#:PRObe?", "CH#:PRObe:GAIN?"}, header, &number)) return "1" + end;
  if (matchesAny({"CH#:LABel?", "CH#:LABel:NAMe?"}, header, &number))
    return "\"CH" + std::to_string(number) + "\"" + end;
  return std::string();
}

std::string SimScopeInstrument::keysight(const std::string& header, const std::string& common,
                                         const std::string& end) {
  // What the first-generation Agilent and Keysight driver asks besides the
  // shared SCPI; a value it set itself reads back as set.
  std::string key = common;
  if (!key.empty() && key[0] == ':') key.erase(0, 1);
  if (!key.empty() && key.back() == '?') key.pop_back();
  const auto set = settings_.find(key);
  if (common.back() == '?' && set != settings_.end()) return set->second + end;
  if (matchesAny({":TIMebase:DELay?", ":TIMebase:OFFSet?", ":TIMebase:WINDow:DELay?"}, header))
    return "0.0E+0" + end;
  if (matchesAny({":TIMebase:RANGe?"}, header)) return "1.0E-5" + end;
  if (matchesAny({":TIMebase:SCALe?"}, header)) return "1.0E-6" + end;
  if (matchesAny({":ACQuire:SRATe:ANALog?"}, header)) return "1.0E+9" + end;
  if (matchesAny({":ACQuire:POINts:ANALog?"}, header)) return std::to_string(options_.recordLength) + end;
  if (matchesAny({":OPERegister:EVENt?"}, header)) return "0" + end;
  if (matchesAny({":ACQuire:INTerpolate?"}, header)) return "1" + end;
  int number = 1;
  if (matchesAny({":CHANnel#:LABel?"}, header, &number)) return "\"CH" + std::to_string(number) + "\"" + end;
  return std::string();
}

std::string SimScopeInstrument::gwInstek(const std::string& header, const std::string& end) {
  // What the first-generation GW Instek driver asks besides the shared SCPI.
  if (matchesAny({":TIMebase:SCALe?"}, header)) return "1.000E-06" + end;
  if (matchesAny({":TIMebase:DELay?"}, header)) return "0.000E+00" + end;
  if (matchesAny({":ACQuire:LENGth?"}, header)) return std::to_string(options_.recordLength) + end;
  int number = 1;
  if (options_.gdsMemoryKind >= 0 && matchesAny({":ACQuire#:MEMory?"}, header, &number)) {
    if (number < 1 || number > options_.channels) {
      queueError("-113,\"Undefined header\"");
      return std::string();
    }
    return gwMemory(number);
  }
  return std::string();
}

std::string SimScopeInstrument::gwMemory(int channel) const {
  const int factor = options_.oversizeFactor > 1 ? options_.oversizeFactor : 1;
  const int points = options_.recordLength * factor;
  const std::vector<uint8_t> wave = simscope::Waveform(channel - 1, points);
  // 16-bit big-endian samples, the offset-binary codes centred on 0.
  std::string samples;
  samples.reserve(wave.size() * 2);
  for (uint8_t code : wave) {
    const uint16_t value = static_cast<uint16_t>(static_cast<int16_t>(code - 128));
    samples.push_back(static_cast<char>(value >> 8));
    samples.push_back(static_cast<char>(value & 0xFF));
  }
  std::string out;
  if (options_.gdsMemoryKind <= 1) {
    // The sample period as a big-endian float, four reserved bytes, data.
    const float period = 1e-9f;
    uint32_t bits = 0;
    std::memcpy(&bits, &period, sizeof bits);
    std::string head(8, '\0');
    for (int i = 0; i < 4; ++i) head[static_cast<size_t>(i)] = static_cast<char>(bits >> (24 - 8 * i));
    const std::string data = head + samples;
    const std::string length = std::to_string(data.size());
    out = "#" + std::to_string(length.size()) + length + data;
  } else {
    const std::string length = std::to_string(samples.size());
    out = "Format,1.0B;Memory Length," + std::to_string(points) + ";Trigger Address," +
          std::to_string(points / 2 - 1) + ";Source,CH" + std::to_string(channel) +
          ";Sampling Period,1.000e-09;Waveform Data;#" + std::to_string(length.size()) + length + samples;
  }
  if (options_.shortBlocks)
    out.resize(out.size() - samples.size() / 2);
  else
    out += "\r\n";
  return out;
}

std::string SimScopeInstrument::rohde(const std::string& header, const std::string& argument,
                                      const std::string& end) {
  // What the first-generation HAMEG and Rohde & Schwarz drivers ask besides
  // the shared SCPI.
  (void)argument;
  if (matchesAny({":TIMebase:POSition?", ":TIMebase:HORizontal:POSition?"}, header)) return "0" + end;
  if (matchesAny({":TIMebase:ZOOM:STATe?"}, header)) return "0" + end;
  if (matchesAny({":TIMebase:RANGe?"}, header)) return "1.0E-5" + end;
  if (matchesAny({":TIMebase:REFerence?"}, header)) return "50" + end;
  if (matchesAny({":STATus:OPERation:EVENt?"}, header)) return "0" + end;
  if (matchesAny({":ACQuire:RESolution?"}, header)) return "1.0E-9" + end;
  int number = 1;
  if (matchesAny({":CHANnel#:DATA:XINCrement?"}, header, &number)) return "1.0E-9" + end;
  if (matchesAny({":CHANnel#:DATA:YINCrement?"}, header, &number)) return "4.0E-3" + end;
  if (matchesAny(
          {":CHANnel#:DATA:XORigin?", ":CHANnel#:DATA:YORigin?", ":CHANnel#:POSition?", ":CHANnel#:OFFSet?"},
          header, &number))
    return "0" + end;
  if (matchesAny({":CHANnel#:DATA:YRESolution?"}, header, &number)) return "8" + end;
  if (matchesAny({":CHANnel#:DATA:HEADer?"}, header, &number))
    return "-5.0E-7,5.0E-7," + std::to_string(options_.recordLength) + ",1" + end;
  return std::string();
}

std::string SimScopeInstrument::lecroy(const std::string& header, const std::string& argument,
                                       const std::string& end) {
  // LeCroy's own commands. The waveform descriptor comes on one line (the
  // replies here end at a line feed), its fields "NAME : value".
  int number = 1;
  if (matchesAny({"C#:TRACE?"}, header, &number)) {
    const bool on =
        number >= 1 && number <= options_.channels && ((options_.channelsOn >> (number - 1)) & 1u);
    return std::string(on ? "ON" : "OFF") + end;
  }
  if (matchesAny({"C#:INSPECT?"}, header, &number)) {
    const std::string points = std::to_string(options_.recordLength);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"PNTS_PER_SCREEN", points},       {"WAVE_ARRAY_COUNT", points},     {"VERTICAL_GAIN", "4.0000e-03"},
        {"VERTICAL_OFFSET", "0.0000e+00"}, {"HORIZ_INTERVAL", "1.0000e-09"}, {"HORIZ_OFFSET", "-5.0000e-07"}};
    std::string wanted = argument;
    wanted.erase(std::remove(wanted.begin(), wanted.end(), '"'), wanted.end());
    std::string out = "\"";
    for (const auto& field : fields)
      if (wanted == "WAVEDESC" || wanted == field.first) out += field.first + " : " + field.second + "  ";
    return out + "\"" + end;
  }
  if (matchesAny({"TRIG_DELAY?", "C#:OFST?", "C#:OFFSET?"}, header, &number)) return "0" + end;
  if (matchesAny({"C#:ATTeNuation?", "C#:ATTN?"}, header, &number)) return "1" + end;
  return std::string();
}

std::string SimScopeInstrument::block(int channel) const {
  const int factor = options_.oversizeFactor > 1 ? options_.oversizeFactor : 1;
  const int points = options_.recordLength * factor;
  if (cachedChannel_ != channel || cachedWave_.size() != static_cast<size_t>(points)) {
    cachedWave_ = simscope::Waveform(channel - 1, points);
    cachedChannel_ = channel;
  }
  const std::vector<uint8_t>& data = cachedWave_;
  std::string out;
  if (options_.indefiniteBlocks) {
    out = "#0";
  } else if (options_.brand == 6) {
    // LeCroy pads the length to nine digits.
    const std::string length = std::to_string(data.size());
    out = "#9" + std::string(9 - std::min<size_t>(9, length.size()), '0') + length;
  } else {
    const std::string length = std::to_string(data.size());
    out = "#" + std::to_string(length.size()) + length;
  }
  const size_t sent = options_.shortBlocks ? data.size() / 2 : data.size();
  const size_t first = out.size();
  out.append(reinterpret_cast<const char*>(data.data()), sent);
  // Two's complement of the same levels: the top bit flipped.
  if (signedSamples_)
    for (size_t i = first; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ 0x80);
  if (!options_.shortBlocks) out += options_.brand == 3 ? "\r\n" : "\n";
  return out;
}

std::string SimScopeInstrument::preamble() const {
  // format, type, points, count, x increment, x origin, x reference,
  // y increment, y origin, y reference
  return "0,0," + std::to_string(options_.recordLength) + ",1,1.0E-9,0.0E+0,0,4.0E-3,0.0E+0,128";
}
