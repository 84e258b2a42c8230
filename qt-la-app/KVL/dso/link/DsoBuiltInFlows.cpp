#include "dso/link/DsoBuiltInFlows.h"

#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoStackStore.h"

// The commands are the instruments' own vocabulary and are sent as written;
// the GW Instek commands carry their CR LF.
namespace {

void appendTektronix(DsoFlow& flow) {
  flow.Phase(0) = {
      MakeFlowStep("Headers off", "HEADER OFF"),
      MakeFlowStep("Roll off", "HORizontal:ROLL OFF"),
      MakeFlowStep("Main view", "HORIZONTAL:VIEW MAIN"),
      MakeFlowStep("Record length", "HORIZONTAL:RECORDLENGTH?", true),
      MakeFlowStep("Sample rate", "HORIZONTAL:SAMPLERATE?", true),
      MakeFlowStep("Trigger source", "TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC"),
      MakeFlowStep("Verify source", "TRIGGER:A:EDGE:SOURCE?", true, "AUX"),
      MakeFlowStep("Trigger level", "TRIGGER:A:LEVEL TTL;MODE NORMAL"),
      MakeFlowStep("Verify trig mode", "TRIGGER:A:MODE?", true, "NORM"),
      MakeFlowStep("Single sequence", "ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN"),
  };
  flow.Phase(1) = {
      MakeFlowStep("Acquire state", "ACQUIRE:STATE?", true),
      MakeFlowStep("Trigger state", "TRIGGER:STATE?", true),
  };
  flow.Phase(2) = {
      MakeFlowStep("Record length", "HORIZONTAL:RECORDLENGTH?", true),
      MakeFlowStep("X increment", "WFMOutpre:XINcr?", true),
      MakeFlowStep("Source CH1", "DATA:SOURCE CH1"),
      MakeFlowStep("Encoding", "DATA:ENCDG RIBINARY;WIDTH 1"),
      MakeFlowStep("Y multiplier", "WFMOutpre:YMULT?", true),
      MakeFlowStep("Y offset", "WFMOUTPRE:YOFF?", true),
      MakeFlowStep("Y zero", "WFMOutpre:YZEro?", true),
      MakeFlowStep("Curve", "CURVE?", true),
  };
}

void appendKeysight(DsoFlow& flow) {
  flow.Phase(0) = {
      MakeFlowStep("Unlock keys", ":KEY:LOCK DISable"),
      MakeFlowStep("Main timebase", ":TIMebase:MODE MAIN"),
      MakeFlowStep("Edge trigger", ":TRIGger:MODE EDGE"),
      MakeFlowStep("Source AUX", ":TRIGger:EDGE:SOURce AUX"),
      MakeFlowStep("Source EXT", ":TRIGger:EDGE:SOURce EXT"),
      MakeFlowStep("Verify source", ":TRIGger:EDGE:SOURce?", true, "EXT|AUX"),
      MakeFlowStep("Trigger slope", ":TRIGger:EDGE:SLOPe POSITIVE"),
      MakeFlowStep("Trigger coupling", ":TRIGger:EDGE:COUPling DC"),
      MakeFlowStep("Level AUX", ":TRIGger:LEVel AUX,0.6"),
      MakeFlowStep("Level EXT", ":TRIGger:EDGE:LEVel 1.4, EXT"),
      MakeFlowStep("Sweep triggered", ":TRIGger:SWEep TRIGgered"),
      MakeFlowStep("Sweep normal", ":TRIGger:SWEep NORMal"),
      MakeFlowStep("Verify sweep", ":TRIGger:SWEep?", true, "NORM|TRIG|SING"),
      MakeFlowStep("Sample rate", ":ACQuire:SRATe?", true),
      MakeFlowStep("Points", ":ACQuire:POINts?", true),
      MakeFlowStep("Single", ":SINGle"),
  };
  flow.Phase(1) = {
      MakeFlowStep("Operation cond", ":OPER:COND?", true, "", true),
      MakeFlowStep("Armed event reg", ":AER?", true, "", true),
  };
  flow.Phase(2) = {
      MakeFlowStep("Model", "*IDN?", true),
      MakeFlowStep("Clear errors", ":SYSTem:ERRor?", true, "", true),
      MakeFlowStep("Points", ":WAVeform:POINts?", true),
      MakeFlowStep("Source CH1", ":WAVeform:SOURce CHAN1"),
      MakeFlowStep("Byte format", ":WAVeform:FORMat BYTE"),
      MakeFlowStep("Format read back", ":WAVeform:FORMat?", true),
      MakeFlowStep("Unsigned data", ":WAVeform:UNSigned ON"),
      MakeFlowStep("Verify unsigned", ":WAVeform:UNSigned?", true),
      MakeFlowStep("Error after that", ":SYSTem:ERRor?", true, "", true),
      MakeFlowStep("Preamble", ":WAVeform:PREamble?", true, "", true),
      MakeFlowStep("X increment", ":WAVeform:XINCrement?", true),
      MakeFlowStep("X origin", ":WAVeform:XORigin?", true),
      MakeFlowStep("Y increment", ":WAVeform:YINCrement?", true),
      MakeFlowStep("Y origin", ":WAVeform:YORigin?", true),
      MakeFlowStep("Y reference", ":WAVeform:YREFerence?", true),
      MakeFlowStep("Error after YREF", ":SYSTem:ERRor?", true, "", true),
      MakeFlowStep("CH1 volt/div", ":CHANnel1:SCALe?", true),
      MakeFlowStep("CH1 offset", ":CHANnel1:OFFSet?", true),
      MakeFlowStep("CH1 probe", ":CHANnel1:PROBe?", true),
      MakeFlowStep("Waveform data", ":WAVeform:DATA?", true),
  };
}

void appendRohde(DsoFlow& flow) {
  flow.Phase(0) = {
      MakeFlowStep("Trigger source", ":TRIGger1:SOURce EXTernanalog"),
      MakeFlowStep("Verify source", ":TRIGger1:SOURce?", true, "EXT"),
      MakeFlowStep("Trigger type", ":TRIGger1:TYPE EDGE"),
      MakeFlowStep("Trigger slope", ":TRIGger1:EDGE:SLOPe POSitive"),
      MakeFlowStep("Trigger mode", ":TRIGger1:MODE NORMal"),
      MakeFlowStep("Verify trig mode", ":TRIGger1:MODE?", true, "NORM"),
      MakeFlowStep("Trigger level", ":TRIGger1:LEVel 5, 1.4"),
      MakeFlowStep("Ext coupling", ":TRIGger:EXTern:COUPling DC"),
      MakeFlowStep("Max points CH1", ":CHANnel1:DATA:POINts MAXimum"),
      MakeFlowStep("Sample rate", ":ACQuire:SRATe?", true),
      MakeFlowStep("Single", ":SINGle"),
  };
  flow.Phase(1) = {
      MakeFlowStep("Operation cond", ":STATus:OPERation:CONDition?", true),
  };
  flow.Phase(2) = {
      MakeFlowStep("Data header", ":CHANnel1:DATA:HEADer?", true),
      MakeFlowStep("X increment", ":CHANnel1:DATA:XINCrement?", true),
      MakeFlowStep("X origin", ":CHANnel1:DATA:XORigin?", true),
      MakeFlowStep("Y increment", ":CHANnel1:DATA:YINCrement?", true),
      MakeFlowStep("Y origin", ":CHANnel1:DATA:YORigin?", true),
      MakeFlowStep("Y resolution", ":CHANnel1:DATA:YRESolution?", true),
      MakeFlowStep("Unsigned 8 bit", ":FORMat UINT, 8"),
      MakeFlowStep("Verify format", ":FORMat?", true, "UINT"),
      MakeFlowStep("Waveform data", ":CHANnel1:DATA?", true),
  };
}

void appendLeCroy(DsoFlow& flow) {
  flow.Phase(0) = {
      MakeFlowStep("Headers off", "CHDR OFF"),
      MakeFlowStep("Byte format", "COMM_FORMAT OFF,BYTE,BIN"),
      MakeFlowStep("Trigger select", "TRIG_SELECT EDGE,SR,EX10,HT,OFF"),
      MakeFlowStep("Trigger slope", "EX10:TRIG_SLOPE POS"),
      MakeFlowStep("Trigger level", "EX10:TRIG_LEVEL 1.4V"),
      MakeFlowStep("Trigger coupling", "EX10:TRIG_COUPLING DC1M"),
      MakeFlowStep("Single mode", "TRIG_MODE SINGLE"),
      MakeFlowStep("Verify trig mode", "TRIG_MODE?", true, "SINGLE|NORM|STOP"),
  };
  flow.Phase(1) = {
      MakeFlowStep("State change reg", "INR?", true),
  };
  flow.Phase(2) = {
      MakeFlowStep("Sample count", "C1:INSPECT? \"WAVE_ARRAY_COUNT\"", true),
      MakeFlowStep("Horiz interval", "C1:INSPECT? \"HORIZ_INTERVAL\"", true),
      MakeFlowStep("Horiz offset", "C1:INSPECT? \"HORIZ_OFFSET\"", true),
      MakeFlowStep("Vertical gain", "C1:INSPECT? \"VERTICAL_GAIN\"", true),
      MakeFlowStep("Vertical offset", "C1:INSPECT? \"VERTICAL_OFFSET\"", true),
      MakeFlowStep("Waveform data", "C1:WF? DAT1", true),
  };
}

void appendGwInstek(DsoFlow& flow) {
  flow.Phase(0) = {
      MakeFlowStep("Trigger source", ":TRIG:SOUR EXT\r\n"),
      MakeFlowStep("Verify source", ":TRIG:SOUR?\r\n", true, "EXT"),
      MakeFlowStep("Trigger type", ":TRIG:TYP EDGE\r\n"),
      MakeFlowStep("Trigger slope", ":TRIG:EDG:SLOP RIS\r\n"),
      MakeFlowStep("Trigger coupling", ":TRIG:COUP DC\r\n"),
      MakeFlowStep("Trigger level", ":TRIG:LEV 1.4\r\n"),
      MakeFlowStep("Trigger mode", ":TRIG:MOD NORM\r\n"),
      MakeFlowStep("Verify trig mode", ":TRIG:MOD?\r\n", true, "NORM"),
      MakeFlowStep("Record length", ":ACQ:RECO 1000000\r\n"),
      MakeFlowStep("Read back length", ":ACQ:RECO?\r\n", true),
      MakeFlowStep("Single", ":SING\r\n"),
  };
  flow.Phase(1) = {
      MakeFlowStep("Acquire state", ":ACQ1:STAT?\r\n", true),
  };
  flow.Phase(2) = {
      MakeFlowStep("Record length", ":ACQ:RECO?\r\n", true),
      MakeFlowStep("Time scale", ":TIM:SCAL?\r\n", true),
      MakeFlowStep("Time delay", ":TIM:DEL?\r\n", true),
      MakeFlowStep("CH1 volt/div", ":CHAN1:SCAL?\r\n", true),
      MakeFlowStep("CH1 offset", ":CHAN1:OFFSet?\r\n", true),
      MakeFlowStep("CH1 probe", ":CHAN1:PROB?\r\n", true),
      MakeFlowStep("Waveform data", ":ACQ1:MEM?\r\n", true),
  };
}
struct VariantPair {
  const char* infiniium;      // variant 1
  const char* infiniiVision;  // variant 2
};

const VariantPair kVariantPairs[] = {
    {":TRIGger:EDGE:SOURce AUX", ":TRIGger:EDGE:SOURce EXT"},
    {":TRIGger:LEVel AUX", ":TRIGger:EDGE:LEVel"},
    {":TRIGger:SWEep TRIGgered", ":TRIGger:SWEep NORMal"},
};

}  // namespace

DsoFlow BuiltInFlow(int brand) {
  DsoFlow flow;
  flow.brand = brand;
  switch (brand) {
    case 2:
    case 5:
      appendKeysight(flow);
      break;
    case 3:
      appendGwInstek(flow);
      break;
    case 4:
    case 7:
      appendRohde(flow);
      break;
    case 6:
      appendLeCroy(flow);
      break;
    case 8:
      appendTektronix(flow);
      break;
    default:
      break;
  }
  DisableArmSteps(flow.Phase(DsoFlowInit));
  ApplyVariant(flow, StoredVariant(brand));
  return flow;
}

void DisableArmSteps(QList<DsoFlowStep>& steps) {
  for (DsoFlowStep& step : steps)
    if (IsArmCommand(step.command)) step.enabled = false;
}

void ApplyVariant(DsoFlow& flow, int variant) {
  if (variant != 1 && variant != 2) return;
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) {
    for (DsoFlowStep& step : flow.Phase(phase)) {
      for (const VariantPair& pair : kVariantPairs) {
        if (step.command.contains(pair.infiniium, Qt::CaseInsensitive)) {
          step.enabled = variant == 1;
          break;
        }
        if (step.command.contains(pair.infiniiVision, Qt::CaseInsensitive)) {
          step.enabled = variant == 2;
          break;
        }
      }
    }
  }
}
