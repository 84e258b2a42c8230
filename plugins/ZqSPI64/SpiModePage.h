#pragma once

#include "CSpiVFunction.h"
#include "cZqDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZqSpinBox;

// The shared body of the four SPI mode pages: which controls a page has,
// where each stores its value, its defaults and its timing picture follow
// from the page's description; the four classes add their named slots.
class SpiModePage : public cZqDialog, public CSpiVFunction {
  Q_OBJECT
  Q_INTERFACES(CSpiVFunction)

 public:
  // What a page shows; channel entries are SpiChannels indexes, -1 none.
  struct Description {
    const char* title;
    int wires;
    int csEntry;
    int sdiEntry;
    int sdoEntry;
    int dataEntry;
    bool showData;
    const char* framingPrefix;  // "m_3WIRE_", "m_2WIRE_" or null
    bool guardTime;
    uint32_t pictureFlags;
  };

  struct Defaults {
    int csEdge, sdiEdge, sdoEdge, dataEdge, show;
    int csChannel, sdiChannel, sdoChannel, dataChannel;
  };

  SpiModePage(const Description& description, const Defaults& defaults);

  void LoadFromConfig(_PLUGINCFG* cfg) override;
  void ApplyDefaults() override;
  void SaveToConfig(_PLUGINCFG* cfg) override;
  void SetExternalClock(bool on) override;
  void SetDataDelay(int index) override;

  uint32_t PictureFlags() const;
  int UnitIndex() const { return unit_; }
  // Redraws the timing picture into m_SPI_Wave.
  void Redraw();

 protected:
  void StepUnit();

  Description d_;
  Defaults defaults_;
  bool externalClock_ = false;
  int delay_ = 0;
  int unit_ = 0;
  _PLUGINCFG* cfg_ = nullptr;
  ZqSpinBox* cs_ = nullptr;
  ZqSpinBox* sdi_ = nullptr;
  ZqSpinBox* sdo_ = nullptr;
  ZqSpinBox* data_ = nullptr;
  QComboBox* csEdge_ = nullptr;
  QComboBox* sdiEdge_ = nullptr;
  QComboBox* sdoEdge_ = nullptr;
  QComboBox* dataEdge_ = nullptr;
  QComboBox* show_ = nullptr;
  QGroupBox* framing_ = nullptr;
  QLineEdit* writeLength_ = nullptr;
  QLineEdit* readLength_ = nullptr;
  QLineEdit* latency_ = nullptr;
  QLineEdit* guard_ = nullptr;
  QPushButton* unitButton_ = nullptr;
  QLabel* wave_ = nullptr;
};
