#pragma once

#include <QString>
#include <QWidget>
#include <atomic>

class QMdiSubWindow;
class QTimer;
class PageHost;
class zQDataStream;
struct SAVE_AS_OPTION;

// Base of every page of the main window's page area (logic analyzer,
// protocol analyzer, ziziderov). It holds what the window and its file
// commands need of any page: kind, device slots, protocol, file identity and
// the flags of a save or load in progress, and it runs the common close
// handling. Kinds override the virtual operations that store, load, show
// and activate their own content.
//
// SaveToStream and LoadFromStream run on the file job's worker thread while
// the GUI thread waits in the job's modal dialog; they touch only the page's
// data, never its widgets.
class VirtualSubWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxSlots = 8;
  static constexpr int kNoSlot = 32;
  static constexpr int kFontChangeCode = 2315920;

  enum Kind { KindLa = 1, KindPa = 2, KindPx = 3 };

  explicit VirtualSubWindow(int kind, QWidget* parent = nullptr);
  ~VirtualSubWindow() override;

  virtual void StartCheckTimer();
  virtual void StopCheckTimer();
  virtual void ApplyEnvSettings(const QList<int>& codes);
  virtual bool IsModified() const;
  virtual QString WindowTitle() const;
  virtual bool SaveTransText(const QString& path, int start, int end, int flags);
  virtual bool SaveSampleText(const QString& path, int start, int end, int flags);
  virtual bool SaveMatlabFile(const QString& path, int start, int end, int flags);
  virtual bool SaveBinFile(const QString& path, int start, int end, int flags);
  virtual bool SaveTrBinFile(const QString& path, int start, int end, int width, int flags);
  virtual bool SaveVCDFile(const QString& path, int start, int end, int flags);
  // Byte counts the Save Waveform dialog shows for a range (start and end:
  // 0 the buffer ends, 65..90 a cursor letter); 0 when not known.
  virtual qint64 EstimateTransFileSize(int start, int end) const;
  virtual qint64 EstimateSampleFileSize(int start, int end) const;
  virtual qint64 EstimateMatlabFileSize(int start, int end) const;
  virtual qint64 EstimateBinFileSize(int start, int end) const;
  virtual qint64 EstimateVCDFileSize(int start, int end) const;
  // Saves the report the page shows beside a page file saved with its
  // report; status gets the save status word (3: the page shows none).
  virtual bool SaveReport(const SAVE_AS_OPTION& option, int* status);
  // The 26 shown flags of cursors A..Z (none by default).
  virtual void ShownCursors(bool* flags) const;
  // Why the page's last export failed (empty when it did not, or unknown).
  virtual QString LastFileError() const { return QString(); }
  // Writes the page body after the page-file header. start/end -1: the
  // whole capture; forceStop (may be null) ends the write early.
  virtual bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                            std::atomic<bool>* forceStop) = 0;
  // The page body without captured data.
  virtual bool SaveSettingsToStream(zQDataStream* stream) = 0;
  virtual bool LoadFromStream(zQDataStream* stream, int mode) = 0;
  virtual int GetProgress() const;
  virtual QString IconPath() const = 0;
  // Initialises the page after its devices were connected; false when the
  // page cannot run its protocol.
  virtual bool InitPage();
  // Tells the page whether it is the active one; true when that changed.
  virtual bool SetPageActive(bool active, bool swap, bool keep);
  virtual void BeginFileLoad();
  // True when the page holds loaded data and must be shown.
  virtual bool EndFileLoad();
  virtual void RequestRestoreLayout();
  virtual bool IsBusy() const;
  virtual bool IsWaitingForStackDso() const;
  virtual bool IsAteMode() const;
  // Whether the page can run on the device it was bound to; when not,
  // title and text say why (the window shows them and drops the page).
  virtual bool CheckPageSupported(QString* title, QString* text);
  // Sets up the page's protocol on its bound device; false when that
  // failed. fromFile: the page's settings come from a page file.
  virtual bool InitProtocolBus(bool fromFile);
  // Stops the page's background work before a save, and puts the page's
  // display filter back once the save is over.
  virtual void BreakBackgroundThread();
  virtual void ReapplyFilterSettings();
  // Records a Save As may choose a range of (0: the page has no records).
  virtual int SaveRangeRecordCount() const;
  // The window's page list changed; flag: another page may still be added.
  virtual void RefreshModelId(bool flag);

  QString FilePath() const { return filePath_; }
  void SetFilePath(const QString& path, int pageNumber);
  void SetModified(bool modified);
  // Names a new page "untitled<n>.KWF".
  void SetUntitledName(int pageNumber);
  // Remembers the slot's serial text, disconnects its device and marks the
  // slot free.
  void DisconnectSlot(int slotIndex);
  // Connects the slot again to the device with that serial number (the
  // first attached device when none has it, else a demo model).
  bool ReconnectDevice(int slotIndex, int* slotNumber, const QString& serial, bool force, bool storeSerial);

  PageHost* Host() const;
  QMdiSubWindow* SubWindow() const;

  int PageKind;
  int SlotCount = 1;
  int SlotNumber[kMaxSlots];
  QString SlotSerial[kMaxSlots];
  QString FileSerial[kMaxSlots];  // the serials a loaded file named
  quint32 ProtocolId = 0;
  int DeviceItem5 = 0;
  int DeviceItem13 = 0;
  int StoredItem5 = 0;
  int DemoModelCode = 0;  // 0: none
  int ModelCode = 0;
  quint32 StoredProgramVersion = 0;
  int PageNumber = 0;
  bool Untitled = true;
  bool Saving = false;
  bool Imported = false;
  // The file's page was written for another device family: the body is
  // read from the file by the family reader, not from the page stream.
  bool ForeignFamily = false;
  bool KeepPartial = false;
  bool NeverStored = true;
  bool SettingsFormatChanged = false;
  int SettingsChangeCode = 0;
  std::atomic<bool> CancelLoad{false};
  int AutoSaveCounter = 0;
  bool Active = false;

 signals:
  void sig_StopCapture(bool);
  void sig_CaptureEnable(bool);
  void sig_AteModeChanged(bool);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Called on a timer while the page is shown; kinds check their devices.
  virtual void OnCheckTimer();

  bool modified_ = false;

 private:
  QString filePath_;
  QTimer* checkTimer_ = nullptr;
};

// The model codes of the device library's demonstration models.
bool IsKnownDemoModel(int modelCode);
// Device information item 18 of the slot's device, stored in the page.
int QueryModelId(VirtualSubWindow* page, int slotIndex);
