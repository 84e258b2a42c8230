#include "widgets/ProbeTables.h"

const char* const UsbSpeedNames[4] = {"Unknown", "USB 1.1", "USB 2.0", "USB 3.0"};

const char* const MiiModeName = "MII/RMII";

const char* const DsoVendorNames[9] = {"",          ":Telvo",  ":Agilent", ":GwInstek", ":HAMEG",
                                       ":Keysight", ":LeCroy", ":R & S",   ":Tektronix"};

const char* const ProbeNames[5] = {"LA Probe", "eMMC Probe", "NAND Probe", "SD 4 Probe", "SD 3 Probe"};

const char* const ProbeImages[6] = {
    ":/image/res/XRN/XRN_Probe_LA.png",      ":/image/res/XRN/XRN_Probe_eMMC.png",
    ":/image/res/XRN/XRN_Probe_NAND.png",    ":/image/res/XRN/XRN_Probe_SD.png",
    ":/image/res/XRN/XRN_Probe_PA_SD30.png", ""};

const char* const ChannelSetChoices[3] = {"Set CLK/CMD", "Set CLK/CMD/DAT0", "Set All"};

const char* const ReadWriteNames[2] = {"Read", "Write"};

const char* const HyperRamImages[2] = {":/image/res/XRN/HyperRAM_DQx16_0.png",
                                       ":/image/res/XRN/HyperRAM_DQx16_1.png"};

const ProbeSignalMap EmmcProbeChannelMap[14] = {
    {"CLK", 39, 0, {0, 0}},  {"CMD", 55, 1, {0, 0}},  {"DAT0", 48, 2, {0, 0}}, {"DAT1", 53, 3, {0, 0}},
    {"DAT2", 54, 4, {0, 0}}, {"DAT3", 38, 5, {0, 0}}, {"DAT4", 49, 6, {0, 0}}, {"DAT5", 50, 7, {0, 0}},
    {"DAT6", 51, 8, {0, 0}}, {"DAT7", 52, 9, {0, 0}}, {"DS", 36, 10, {0, 0}},  {"RST_n", 255, 20, {0, 0}},
    {"---", 255, 0, {0, 0}}, {"", 255, 0, {0, 0}}};

const ProbeSignalMap SdProbeChannelMap[9] = {
    {"CLK", 50, 0, {0, 0}},     {"CMD", 51, 1, {0, 0}},  {"DAT0", 48, 2, {0, 0}},
    {"DAT1", 49, 3, {0, 0}},    {"DAT2", 53, 4, {0, 0}}, {"DAT3", 52, 5, {0, 0}},
    {"RST_n", 255, 20, {0, 0}}, {"---", 255, 0, {0, 0}}, {"", 255, 0, {0, 0}}};
