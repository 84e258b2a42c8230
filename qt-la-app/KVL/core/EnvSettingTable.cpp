#include "core/EnvSettingTable.h"

namespace {

const char* const kWaveformDisplayType[] = {"Timing Value", "Logic Value", "None",
                                            "Timing Value (Without Unit)", nullptr};
const char* const kExpandedWaveformColor[] = {"Same as origin", "Change by channel", nullptr};
const char* const kRepeatAcquisition[] = {
    "No Decode and Waveform Display", "Apply Decode and Waveform Display (1s Gap)",
    "Apply Decode and Waveform Display (2s Gap)", "Apply Decode and Waveform Display (5s Gap)", nullptr};
const char* const kReportTimestamp[] = {"Show Timing Info.", "Show Timing With Date Time Info.",
                                        "Show Sample Count", "Show Timing Info (Begin at 0s)", nullptr};
const char* const kReportByteNumber[] = {"8", "16", "24", "32", nullptr};
const char* const kDetailReportBytes[] = {"1024", "2048", "4096", "8192", "16384", "32768", "65536", nullptr};

}  // namespace

const EnvSettingEntry EnvSettingTable[EnvSettingCount] = {
    {"Default Label Height", EnvSettingSlider, 45, 10, 500, nullptr},
    {"Working Directory", EnvSettingDirectory, 0, 0, 0, nullptr},
    {"Waveform Display Type", EnvSettingChoice, 0, 0, 0, kWaveformDisplayType},
    {"Expanded Waveform Color", EnvSettingChoice, 1, 0, 0, kExpandedWaveformColor},
    {"Load Last Environment on Software Start", EnvSettingCheckBox, 0, 0, 0, nullptr},
    {"Save Waveform After Each Acquisition", EnvSettingCheckBox, 0, 0, 0, nullptr},
    {"Repeat Acquisition Behavior", EnvSettingChoice, 0, 0, 0, kRepeatAcquisition},
    {"Display Row Number in LA Decode Report", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Trigger Out Pulse Width (us)", EnvSettingSlider, -1, -1, 10000000, nullptr},
    {"Show Waveform Value Tooltip on Cursor Position", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Auto-reconnect device", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Show Channel Information In Waveform Display", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Show Value Information In Waveform Display", EnvSettingCheckBox, 0, 0, 0, nullptr},
    {"Show Trigger Information In Waveform Display", EnvSettingCheckBox, 0, 0, 0, nullptr},
    {"Show Channel Activity In Waveform Display", EnvSettingCheckBox, 0, 0, 0, nullptr},
    {"Use Multicore Processing", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Display Report Timestamp Information", EnvSettingChoice, 1, 0, 0, kReportTimestamp},
    {"Show Cursor Position In Decode/Transition Report", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Show Cursor Separate Time on Cursor bar", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Cursor Font Size in Report Area", EnvSettingSlider, 6, 4, 15, nullptr},
    {"Report Data Display Byte Number", EnvSettingChoice, 0, 0, 0, kReportByteNumber},
    {"Display Waveform Time Scale Dash Line", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Enable Label Combine by Mouse Dragging", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Max. Logic Analyzer Cursor Measurement Tab Count", EnvSettingSpinBox, 3, 3, 10, nullptr},
    {"Detail Report Byte Numbers", EnvSettingChoice, 2, 0, 6, kDetailReportBytes},
    {"Stop Waveform Conversion When Device Memory Is Full", EnvSettingCheckBox, 1, 0, 0, nullptr},
    {"Show Statistic Report on startup", EnvSettingCheckBox, 1, 0, 0, nullptr},
};
