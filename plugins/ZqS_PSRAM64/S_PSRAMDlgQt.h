#pragma once

#include <functional>

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QString;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the serial PSRAM decoder: the channel of each of
// the 20 bus lines, bus width, latch edge, DQS delay, item colours and the
// decode range, and a button that opens the latency parameter file in the
// desktop's text editor. Opening writes nothing; OK writes the settings and
// 1 at +248, Cancel only 2 there.
class S_PSRAMDlgQt : public cZqDialog {
  Q_OBJECT

 public:
  explicit S_PSRAMDlgQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual int LoadFromConfig();

  // How the parameter file is opened (the desktop's handler of text files;
  // tests put their own in).
  using FileOpener = std::function<bool(const QString& path)>;
  static void SetFileOpener(FileOpener opener);

  struct Form {
    ZqSpinBox* channels[20] = {};  // CS, CLK, DQS1, D0..D15, DQS2
    QComboBox* m_cbBusWid = nullptr;
    QComboBox* m_cbLatchEdge = nullptr;
    QSpinBox* m_spDQSDelay = nullptr;  // a count of samples, not a channel
    QPushButton* m_bnLtncy = nullptr;
    ZqFieldColorPicker* m_cbClrCmd = nullptr;
    ZqFieldColorPicker* m_cbClrAddr = nullptr;
    ZqFieldColorPicker* m_cbClrData = nullptr;
    ZqRangeCtrl* m_cbBegin = nullptr;
    ZqRangeCtrl* m_cbEnd = nullptr;
    QPushButton* m_bnDefault = nullptr;
    QPushButton* m_bnOK = nullptr;
    QPushButton* m_bnCancel = nullptr;
  };
  const Form& form() const { return ui_; }

 private slots:
  void on_m_bnOK_clicked();
  void on_m_bnCancel_clicked();
  void on_m_bnDefault_clicked();
  void on_m_cbBusWid_currentIndexChanged(int index);
  void on_m_bnLtncy_clicked();

 private:
  void BuildForm();
  void ApplyDefaults();

  Form ui_;
  _PLUGINCFG* cfg_;
};
