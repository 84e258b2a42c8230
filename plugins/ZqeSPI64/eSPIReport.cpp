#include "eSPIReport.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "CColorPicker.h"
#include "ValueText.h"
#include "cRptWriter.h"
#include "eSPIMessage.h"
#include "eSPISettings.h"

using namespace espi;

namespace {

const char* const kColumns[17] = {
    "OpCode/Response", "CycType", "Tag", "LEN", "Address", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
    "ASCII",           "Status",  "CRC", "Memo"};
constexpr int kColOp = 0, kColCycle = 1, kColTagCell = 2, kColLen = 3, kColAddr = 4, kColD0 = 5,
              kColAscii = 13, kColStatusCell = 14, kColCrcCell = 15, kColMemo = 16;
constexpr int kItemBlack = 8, kItemBlue = 9, kItemCrc = 10, kItemError = 11;

int32_t CategoryOf(uint32_t header) { return int32_t((header >> 16) & 0xFE); }

}  // namespace

eSPIReport::eSPIReport(_PLUGINCFG* cfg, cResultList32& values, cResultList64& positions, bool live)
    : cfg_(cfg), values_(values), positions_(positions), live_(live) {}

bool eSPIReport::Abort() const { return cfg_->abortFlag && *cfg_->abortFlag != 0; }

bool eSPIReport::RowAt(int64_t index, Row& row) {
  if (index < 0 || index >= rows_) return false;
  row.header = values_.At(2 * index);
  row.value = values_.At(2 * index + 1);
  row.position = positions_.At(2 * index);
  // A live read returns when the row is there or the host said stop; in
  // the second case what it gave is not a row.
  return !(live_ && Abort());
}

std::string eSPIReport::Value(uint32_t value, int bits) const {
  char text[64];
  FormatValueText(uint32_t(cfg_->flags), value, cfg_->displayFormat, bits, text, sizeof text, AsciiNames());
  return text;
}

void eSPIReport::Progress(int64_t done) {
  const int64_t step = std::max<int64_t>(1, rows_ / 1000 * 4);
  if (!live_) cfg_->progress = int32_t(std::min<int64_t>(1000, 750 + done / step));
}

std::string eSPIReport::TimeText(int64_t position, const _PLUGINCFG* cfg) {
  const int64_t zero = cfg->rangePoints[kRangeTrigger];
  if (position == zero) return "0s";
  const int64_t ps = cfg->sampleRate > 0 ? int64_t(1000000000000LL / cfg->sampleRate) : 0;
  const bool negative = position < zero;
  uint64_t value = uint64_t(negative ? zero - position : position - zero) * uint64_t(ps);
  // Groups of three digits from the right: ps, ns, us, ms, s, then groups
  // of seconds separated by commas.
  std::vector<unsigned> groups;
  do {
    groups.push_back(unsigned(value % 1000));
    value /= 1000;
  } while (value > 0);
  static const char* const units[5] = {"ps ", "ns ", "us ", "ms ", "s "};
  std::string text = negative ? "-" : "";
  for (size_t i = groups.size(); i-- > 0;) {
    char part[16];
    std::snprintf(part, sizeof part, i + 1 == groups.size() ? "%u" : "%03u", groups[i]);
    text += part;
    if (i >= 5)
      text += ",";
    else
      text += units[i];
  }
  return text;
}

std::string eSPIReport::CrcSummary(int count, const std::vector<std::string>& times) {
  char head[96];
  std::snprintf(head, sizeof head, "%d CRC mismatch(es) found in decode report:\n", count);
  std::string text = head;
  for (size_t i = 0; i < times.size() && i < 3; ++i) text += "\tTime: " + times[i] + "\n";
  if (count > 3) text += "\t...\n";
  return text + "Please search for '/' in the CRC column of the decode report to find the error.";
}

void* eSPIReport::Write() {
  pin_ = PinOptions(cfg_);
  display_ = DisplayOptions(cfg_);
  filterOptions_ = FilterOptions(cfg_);
  singleRow_ = (pin_ & kPinSingleRow) != 0;
  rows_ = live_ ? std::numeric_limits<int64_t>::max() / 4 : values_.Count() / 2;
  cRptWriter writer;
  const int64_t reportRows = std::min<int64_t>(live_ ? 0 : rows_, std::numeric_limits<int32_t>::max() - 8);
  if (!writer.Open(cfg_, int32_t(reportRows), false)) return nullptr;
  writer_ = &writer;

  filterType_ = FilterType(cfg_);
  filterUsable_ = filterType_ != kFilterDefault;
  if (filterType_ >= kFilterAddressFirst) {
    if (!LoadAddressFilter(filterType_ - kFilterAddressFirst, "eSPI", records_)) {
      ShowMessage("Error", "Address Filter Loading Fail!, Filter Function Disabled!");
      filterUsable_ = false;
    } else {
      showMatches_ = records_.empty() || records_.front().show != 0;
    }
  }

  const bool raw = (display_ & kDispRaw) != 0;
  if (raw) {
    for (int c = 0; c < 8; ++c) writer.SetColumnTitle(c, kColumns[kColD0 + c]);
    for (int i = 0; i < 12; ++i) writer.SetColor(i, 0x000000, 0xFFFFFF);
    writer.WriteHeader();
    WriteRaw(writer);
  } else {
    for (int c = 0; c < 17; ++c) writer.SetColumnTitle(c, kColumns[c]);
    for (int i = 0; i < 8; ++i) {
      const int colour = ColourIndex(cfg_, i);
      writer.SetColor(i, CColorPicker::TextColor(colour), CColorPicker::BackColor(colour));
    }
    writer.SetColor(kItemBlack, 0x000000, 0xFFFFFF);
    writer.SetColor(kItemBlue, 0x3333E1, 0xFFFFFF);
    writer.SetColor(kItemCrc, CColorPicker::TextColor(11), CColorPicker::BackColor(11));
    writer.SetColor(kItemError, CColorPicker::TextColor(14), CColorPicker::BackColor(14));
    writer.WriteHeader();
    WriteDecoded();
  }
  writer_ = nullptr;
  if (!live_) cfg_->progress = 1000;
  return writer.Close();
}

bool eSPIReport::Shown(int64_t index, int64_t* last) {
  *last = index;
  if (!filterUsable_) return true;
  const eSPIOpcode* opcode = nullptr;
  const eSPICycleType* cycle = nullptr;
  uint64_t address = 0;
  int bits = 0;
  bool addressDone = false;
  Row row;
  int64_t i = index;
  for (; RowAt(i, row) && !Abort(); ++i) {
    const int kind = row.kind();
    if (i > index && kind == kRowOpcode) {
      --i;
      break;
    }
    if (kind == kRowOpcode) opcode = FindOpcode(uint8_t(row.value));
    if ((kind == kRowCycleType || kind == kRowResponseCycleType) && !cycle)
      cycle = FindCycleType(uint8_t(row.value), CategoryOf(row.header));
    if (kind == kRowAddress || kind == kRowAddress32) {
      if (!addressDone && bits < 64) {
        address = address << 8 | (row.value & 0xFF);
        bits += 8;
      }
    } else if (bits > 0) {
      addressDone = true;
    }
    if (kind == kRowResponseCrc || kind == kRowResponseCrcMismatch) break;
  }
  *last = i;
  bool match = false;
  if (filterType_ == kFilterShowSelected || filterType_ == kFilterHideSelected) {
    for (int s = 0; s < 4 && !match; ++s) {
      const int selection = CommandSelection(cfg_, s);
      match = SelectionMatchesOpcode(selection, opcode) || SelectionMatchesCycle(selection, cycle);
    }
    return filterType_ == kFilterShowSelected ? match : !match;
  }
  match = FilterMatches(records_, opcode, cycle, address, bits);
  return showMatches_ ? match : !match;
}

void eSPIReport::SetCell(int column, const std::string& text, int item) {
  line_.cells[column] = text.size() > 255 ? text.substr(0, 255) : text;
  line_.items[column] = item;
}

void eSPIReport::StartLine(int64_t time) {
  line_ = Line{};
  line_.open = true;
  line_.time = time;
  for (int& item : line_.items) item = kItemBlack;
}

void eSPIReport::FlushLine(bool details) {
  if (!line_.open) return;
  cRptWriter& w = *writer_;
  w.SetTimestamp(line_.time);
  if (!line_.ascii.empty()) SetCell(kColAscii, line_.ascii, kItemBlack);
  for (int c = 0; c < 17; ++c) {
    w.SetColumnColor(c, line_.items[c]);
    w.SetColumnName(c, line_.cells[c].c_str());
  }
  w.WriteRow();
  const int64_t time = line_.time;
  if (details) {
    std::vector<DetailLine> lines;
    if ((pin_ & kPinStatusBits) && line_.status >= 0) StatusBitLines(uint16_t(line_.status), lines);
    if ((pin_ & kPinConfigFields) && line_.config)
      ConfigRegisterLines(line_.configAddress, line_.configValue, lines);
    if (display_ & kDispVWire)
      for (const auto& wire : line_.wires) VWireLines(wire.first, wire.second, lines);
    if ((display_ & kDispEcKbc) && line_.ec)
      EcKbcLines(line_.ecPort, line_.ecRead, line_.ecData, line_.ecCommand, lines);
    if ((display_ & kDispOob) && oobPending_) {
      OobLines(oob_, lines);
      oobPending_ = false;
    }
    if ((filterOptions_ & kFiltRpmc) && rpmcPending_) {
      RpmcLines(rpmc_, lines);
      rpmcPending_ = false;
    }
    for (const DetailLine& detail : lines) {
      w.SetTimestamp(time);
      for (int c = 0; c < 17; ++c) {
        w.SetColumnColor(c, kItemBlack);
        w.SetColumnName(c, "");
      }
      for (const DetailCell& cell : detail) {
        w.SetColumnColor(cell.column, cell.item);
        w.SetColumnName(cell.column, cell.text.substr(0, 255).c_str());
      }
      w.WriteRow();
    }
  }
  line_ = Line{};
}

void eSPIReport::AddByte(const Row& row, int item) {
  if (line_.byteColumn >= 8) {
    if (singleRow_) return;
    FlushLine(false);
    StartLine(row.position);
    ++extraLines_;
    if (lineHasAddress_) SetCell(kColAddr, Value(uint32_t(lineAddress_ + 8u * uint64_t(extraLines_)), 32), 4);
  }
  const uint8_t byte = uint8_t(row.value);
  SetCell(kColD0 + line_.byteColumn++, Value(byte, 8), item);
  line_.ascii += (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
}

void eSPIReport::WriteDecoded() {
  const bool alertPin = (pin_ & kPinAlert) != 0;
  bool resetCompletedDue = false;
  int previousKind = -1;
  Row row;
  for (int64_t i = 0; RowAt(i, row); ++i) {
    if (Abort()) break;
    Progress(i);
    const int kind = row.kind();
    if (resetCompletedDue) {
      FlushLine(true);
      StartLine(row.position);
      SetCell(kColOp, "RESET Completed", kItemBlue);
      resetCompletedDue = false;
    }
    if (kind == kRowOpcode && filterUsable_) {
      int64_t last = i;
      if (!Shown(i, &last)) {
        i = last;
        previousKind = -1;
        continue;
      }
    }
    switch (kind) {
      case kRowOpcode: {
        FlushLine(true);
        oob_.Reset();
        StartLine(row.position);
        opcodeByte_ = uint8_t(row.value);
        opcode_ = FindOpcode(opcodeByte_);
        waitStates_ = 0;
        lastWasWait_ = false;
        lineHasAddress_ = false;
        lineAddress_ = 0;
        extraLines_ = 0;
        ioPort_ = 0;
        SetCell(kColOp, (opcode_ ? std::string(opcode_->name) : "Reserved") + "(" + Value(row.value, 8) + ")",
                0);
        if (opcodeByte_ == 0xFF) {
          oob_.Reset();
          rpmc_.Reset();
          oobPending_ = rpmcPending_ = false;
        }
        if (opcode_ && opcode_->statusBit >= 0 && lastStatus_ >= 0 &&
            !((lastStatus_ >> opcode_->statusBit) & 1))
          SetCell(kColMemo, "Slave Status Not Available", kItemBlue);
        trackConfig_ = opcodeByte_ == 0x21 || opcodeByte_ == 0x22;
        configAddress_ = configData_ = 0;
        configBytes_ = 0;
        break;
      }
      case kRowCycleType:
      case kRowResponseCycleType: {
        const int32_t category = CategoryOf(row.header);
        const eSPICycleType* cycle = FindCycleType(uint8_t(row.value), category);
        SetCell(kColCycle, (cycle ? std::string(cycle->name) : "Reserved") + "(" + Value(row.value, 8) + ")",
                1);
        if (cycle && row.value == 0x21 && (category & kCatOob)) {
          oob_.Enable(opcode_ && opcode_->next == kNextHeader);
        } else {
          oob_.Reset();
        }
        if (category & kCatFlash) rpmc_.OnCycleType(uint8_t(row.value));
        break;
      }
      case kRowAddress: {
        uint64_t address = row.value & 0xFF;
        int bytes = 1;
        Row next;
        while (RowAt(i + 1, next) && next.kind() == kRowAddress && bytes < 8) {
          address = address << 8 | (next.value & 0xFF);
          ++bytes;
          ++i;
        }
        std::string text;
        if (bytes > 4)
          text = Value(uint32_t(address >> 32), (bytes - 4) * 8) + Value(uint32_t(address), 32);
        else
          text = Value(uint32_t(address), bytes * 8);
        SetCell(kColAddr, text, 4);
        lineAddress_ = address;
        lineHasAddress_ = true;
        if (bytes == 2) ioPort_ = uint16_t(address);
        if (trackConfig_) configAddress_ = uint32_t(address);
        break;
      }
      case kRowAddress32: {
        uint32_t address = row.value & 0xFF;
        int bytes = 1;
        Row next;
        while (bytes < 4 && RowAt(i + 1, next) && next.kind() == kRowAddress32) {
          address = address << 8 | (next.value & 0xFF);
          ++bytes;
          ++i;
        }
        SetCell(kColAddr, Value(address, bytes * 8), 4);
        lineAddress_ = address;
        lineHasAddress_ = true;
        break;
      }
      case kRowData:
      case kRowResponseData:
      case kRowReserved: {
        if (kind != kRowReserved) {
          if (oob_.Enabled()) {
            oob_.Append(uint8_t(row.value));
            oobPending_ = true;
          }
          if (rpmc_.Collecting()) {
            rpmc_.Append(uint8_t(row.value));
            rpmcPending_ = true;
          }
          const bool configData = trackConfig_ && ((opcodeByte_ == 0x22 && kind == kRowData) ||
                                                   (opcodeByte_ == 0x21 && kind == kRowResponseData));
          if (configData && configBytes_ < 4) {
            configData_ |= (row.value & 0xFF) << (8 * configBytes_++);
            if (configBytes_ == 4) {
              line_.config = true;
              line_.configAddress = configAddress_;
              line_.configValue = configData_;
            }
          }
          if (opcode_ && (opcode_->code & 0xF8) == 0x40 && opcode_->size >= 1) {
            line_.ec = true;
            line_.ecPort = ioPort_;
            line_.ecRead = kind == kRowResponseData;
            line_.ecData = uint8_t(row.value);
            line_.ecCommand = uint8_t(row.header >> 24);
          }
        }
        if (kind == kRowReserved && previousKind != kRowReserved && !singleRow_ && line_.byteColumn > 0) {
          FlushLine(false);
          StartLine(row.position);
        }
        AddByte(row, kind == kRowReserved ? kItemError : 5);
        break;
      }
      case kRowCrc:
      case kRowResponseCrc:
        SetCell(kColCrcCell, Value(row.value, 8), kItemCrc);
        break;
      case kRowCrcMismatch:
      case kRowResponseCrcMismatch:
        SetCell(kColCrcCell, Value((row.value >> 8) & 0xFF, 8) + "/" + Value(row.value & 0xFF, 8),
                kItemError);
        ++crcMismatches_;
        if (mismatchPositions_.size() < 3) mismatchPositions_.push_back(row.position);
        break;
      case kRowTurnAround:
        break;
      case kRowResponse: {
        const ResponseCode code = ClassifyResponse(uint8_t(row.value));
        if (code == kRespWaitState && lastWasWait_) {
          ++waitStates_;
          char memo[48];
          std::snprintf(memo, sizeof memo, "Repeat %d time(s)", waitStates_);
          SetCell(kColMemo, memo, kItemBlack);
          break;
        }
        FlushLine(true);
        StartLine(row.position);
        lastWasWait_ = code == kRespWaitState;
        if (code == kRespInvalid) {
          SetCell(kColOp, "Reserved(" + Value(row.value, 8) + ")", kItemError);
          SetCell(kColMemo, "Invalid Response", kItemError);
        } else {
          SetCell(kColOp, std::string(ResponseName(code)) + "(" + Value(row.value, 8) + ")", 6);
        }
        lineHasAddress_ = false;
        extraLines_ = 0;
        break;
      }
      case kRowStatus: {
        uint32_t status = row.value & 0xFF;
        Row next;
        if (RowAt(i + 1, next) && next.kind() == kRowStatus) {
          status |= (next.value & 0xFF) << 8;
          ++i;
        }
        SetCell(kColStatusCell, Value(status, 16), 7);
        previousStatus_ = lastStatus_;
        lastStatus_ = int(status);
        line_.status = int(status);
        break;
      }
      case kRowIdle:
        if ((row.header & (1u << 16)) && alertPin) {
          FlushLine(true);
          StartLine(row.position);
          SetCell(kColOp, "Alert", kItemBlack);
        }
        break;
      case kRowVWireIndex:
      case kRowVWireData:
      case kRowResponseVWireIndex:
      case kRowResponseVWireData: {
        const bool index = kind == kRowVWireIndex || kind == kRowResponseVWireIndex;
        if (line_.vwireColumn >= 2) {
          if (singleRow_) break;
          FlushLine(false);
          StartLine(row.position);
        }
        const int nameItem = kind <= kRowVWireData ? 0 : 6;
        const int column = kColD0 + 3 * line_.vwireColumn;
        SetCell(column, index ? "I" : "D", nameItem);
        SetCell(column + 1, "=", nameItem);
        SetCell(column + 2, Value(row.value, 8), 5);
        ++line_.vwireColumn;
        if (!index) {
          Row previous;
          if (RowAt(i - 1, previous)) line_.wires.push_back({uint8_t(previous.value), uint8_t(row.value)});
        }
        break;
      }
      case kRowMessageCode:
        FlushLine(true);
        StartLine(row.position);
        SetCell(kColCycle, "MsgCode (" + Value(row.value, 8) + ")", 1);
        break;
      case kRowMessageByte: {
        uint32_t bytes = row.value & 0xFF;
        int n = 1;
        Row next;
        while (n < 4 && RowAt(i + 1, next) && next.kind() == kRowMessageByte) {
          bytes = bytes << 8 | (next.value & 0xFF);
          ++n;
          ++i;
        }
        SetCell(kColAddr, "MsgByte (" + Value(bytes, 8 * n) + ")", 4);
        break;
      }
      case kRowTag:
      case kRowResponseTag:
        SetCell(kColTagCell, Value(row.value & 0xF, 4), 2);
        break;
      case kRowLength:
      case kRowResponseLength: {
        uint32_t length = row.value & 0xFF;
        int bits = 8;
        Row next;
        if (RowAt(i + 1, next) && next.kind() == kind) {
          length = (length & 0xF) << 8 | (next.value & 0xFF);
          bits = 12;
          ++i;
        }
        SetCell(kColLen, Value(length, bits), 3);
        break;
      }
      case kRowReset:
        FlushLine(true);
        StartLine(row.position);
        SetCell(kColOp, "RESET", kItemBlue);
        SetCell(kColMemo, "RESET", kItemBlue);
        resetCompletedDue = true;
        break;
      default:
        break;
    }
    previousKind = kind;
  }
  FlushLine(true);
  if (crcMismatches_ > 0 && !(filterOptions_ & kFiltNoPopup)) {
    std::vector<std::string> times;
    for (int64_t p : mismatchPositions_) times.push_back(TimeText(p, cfg_));
    ShowMessage("eSPI CRC mismatch", CrcSummary(crcMismatches_, times));
  }
}

void eSPIReport::WriteRaw(cRptWriter& writer) {
  int column = 0;
  bool open = false;
  int64_t lineTime = 0;
  std::string cells[8];
  auto flush = [&] {
    if (!open) return;
    writer.SetTimestamp(lineTime);
    for (int c = 0; c < 8; ++c) {
      writer.SetColumnColor(c, 0);
      writer.SetColumnName(c, cells[c].c_str());
      cells[c].clear();
    }
    writer.WriteRow();
    open = false;
    column = 0;
  };
  auto textLine = [&](int64_t time, const char* text) {
    flush();
    open = true;
    lineTime = time;
    cells[0] = text;
    flush();
  };
  auto put = [&](int64_t time, uint32_t byte) {
    if (!open) {
      open = true;
      lineTime = time;
    }
    cells[column++] = Value(byte & 0xFF, 8);
    if (column == 8) flush();
  };
  int previousKind = -1;
  bool tagHeld = false;
  uint32_t tag = 0;
  Row row;
  for (int64_t i = 0; RowAt(i, row); ++i) {
    if (Abort()) break;
    Progress(i);
    const int kind = row.kind();
    if (kind == kRowOpcode && filterUsable_) {
      int64_t last = i;
      if (!Shown(i, &last)) {
        i = last;
        continue;
      }
    }
    const bool responsePart = previousKind == kRowResponse || previousKind == kRowStatus ||
                              previousKind == kRowResponseCrc || previousKind == kRowResponseCrcMismatch ||
                              previousKind == kRowReserved || previousKind == kRowResponseData;
    switch (kind) {
      case kRowOpcode:
        if (responsePart) textLine(row.position, "TAR (OPCode)");
        flush();
        put(row.position, row.value);
        break;
      case kRowTurnAround:
        textLine(row.position, "TAR (Response)");
        break;
      case kRowResponse:
        if (previousKind != kRowResponse) flush();
        put(row.position, row.value);
        break;
      case kRowReserved:
        if (previousKind != kRowReserved) textLine(row.position, "Unknown / Reserved Data");
        put(row.position, row.value);
        break;
      case kRowIdle:
        if ((row.header & (1u << 16)) && (pin_ & kPinAlert)) textLine(row.position, "Alert");
        break;
      case kRowReset:
        textLine(row.position, "RESET");
        break;
      case kRowTag:
      case kRowResponseTag:
        tag = row.value & 0xF;
        tagHeld = true;
        break;
      case kRowCrcMismatch:
      case kRowResponseCrcMismatch:
        put(row.position, row.value >> 8);
        break;
      default:
        if (tagHeld && (kind == kRowLength || kind == kRowResponseLength)) {
          put(row.position, tag << 4 | (row.value & 0xF));
          tagHeld = false;
        } else {
          put(row.position, row.value);
        }
        break;
    }
    previousKind = kind;
  }
  flush();
}
