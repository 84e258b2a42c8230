// Writes the stand-in firmware packs beside the program at build time: for
// every family, one entry per firmware id its models may run (stand-in FPGA
// image, and for capture modes the demonstration capture), plus the
// family's system entries. The analyzers' real packs are the hardware's;
// these let Demo mode and the simulated analyzer run without them.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ModelTable.h"
#include "packs/DemoCapture.h"
#include "packs/FwPackWriter.h"
#include "packs/StandInFirmware.h"

namespace {

struct PackPlan {
  const char* file;
  std::vector<int> families;
  std::vector<uint32_t> systemIds;
  // Capture modes no model record lists: the mixed-signal LA-mode images
  // that the POD-port models choose by POD class, the calibration image
  // (22) and the register-access image (21).
  std::vector<uint32_t> extraIds = {};
};

// Entry kinds: the connect mode an entry belongs to; 3 is a system entry.
constexpr uint8_t kCaptureMode = 2;
constexpr uint8_t kOtherMode = 1;
constexpr uint8_t kSystemEntry = 3;

std::string entryName(const char* prefix, uint32_t id) {
  char name[17];
  std::snprintf(name, sizeof name, id >= 0x10000 ? "%s-%X" : "%s-%u", prefix, id);
  return name;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<PackPlan> plans = {
      {"QwFwPack.bin", {1}, {10, 11}},
      {"LAFwPack.bin", {0, 2, 6}, {10, 11}},
      {"VnFwPack.bin", {3}, {14, 11}},
      {"MSFwPack.bin", {4}, {20, 11}, {19, 21, 22, 9730}},
      {"MS3FwPack.bin", {9}, {25, 11}, {19, 21, 22, 9730}},
      {"PXFwPack.bin", {11}, {47}},
  };
  const std::vector<uint8_t> demo = standin::demoCapture();

  for (const PackPlan& plan : plans) {
    FwPackWriter writer;
    std::set<uint32_t> written;
    // A protocol entry carries the protocol's name; the others a prefix
    // and their id.
    auto add = [&](uint32_t id, uint8_t type, const char* prefix, bool withDemo) {
      if (!written.insert(id).second) return;
      FwPackWriter::Entry entry;
      entry.uniqueId = id;
      entry.name =
          ProtocolFirmwareName(id) && type == kCaptureMode ? std::string(prefix) : entryName(prefix, id);
      entry.type = type;
      entry.image = standin::firmwareImage(id, type);
      if (withDemo) entry.demo = demo;
      writer.add(std::move(entry));
    };
    // A protocol-analyzer page lists the entries of its connect mode: on a
    // model with protocol firmware those are the protocols, and its LA
    // modes (and every model's that shares them) belong to the LA mode.
    std::set<uint32_t> laModes;
    for (int family : plan.families) {
      for (const cModelRecord* model = GetModelTable(family); model && model->modelCode != 0; ++model) {
        bool protocols = false;
        for (const uint32_t* id = model->ownKindIds; *id != 0; ++id)
          protocols |= ProtocolFirmwareName(*id) != nullptr;
        if (!protocols) continue;
        for (const uint32_t* id = model->ownKindIds; *id != 0; ++id)
          if (!ProtocolFirmwareName(*id)) laModes.insert(*id);
      }
    }
    for (int family : plan.families) {
      for (const cModelRecord* model = GetModelTable(family); model && model->modelCode != 0; ++model) {
        for (const uint32_t* id = model->ownKindIds; *id != 0; ++id) {
          if (const char* protocol = ProtocolFirmwareName(*id))
            add(*id, kCaptureMode, protocol, true);
          else
            add(*id, laModes.count(*id) ? kOtherMode : kCaptureMode, "LA", true);
        }
        for (const uint32_t* id = model->additionalIds; *id != 0; ++id) add(*id, kOtherMode, "AUX", true);
      }
    }
    for (uint32_t id : plan.extraIds) add(id, kOtherMode, "MSO", true);
    for (uint32_t id : plan.systemIds) add(id, kSystemEntry, "SYS", false);
    // The auto deskew's firmware (protocol 410) in each model's numbering.
    for (int family : plan.families) {
      if (family == 11) continue;
      for (const cModelRecord* model = GetModelTable(family); model && model->modelCode != 0; ++model) {
        const uint32_t own = model->ownKindIds[0];
        add((own >= 0x10000 ? own & 0xFFFF0000u : 0) + 410, kOtherMode, "AUX", true);
      }
    }

    std::string error;
    if (!writer.writeCurrent(folder + "/" + plan.file, &error)) {
      std::fprintf(stderr, "%s: %s\n", plan.file, error.c_str());
      return 1;
    }
  }
  return 0;
}
