#pragma once

#include <QLibrary>
#include <QMutex>
#include <QString>

#include "DecoderPluginApi.h"

// One loaded decoder plug-in library and its 14 resolved entry points (null
// when missing). Loading is by explicit path; a file that is not a loadable
// library leaves every entry point null and logs why, never more.
//
// Plug-ins keep their decoder state in the library's globals (one decoder
// object, one message store). A file that another PluginLibrary of the
// process holds already is loaded from a private copy in the work Temp
// folder, so that rows sharing a decoder each get their own state and can
// decode at the same time.
class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary() { Unload(); }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Unloads a previous library first. False when the file cannot be loaded.
  bool Load(const QString& path);
  void Unload();
  bool isLoaded() const { return library_.isLoaded(); }
  QString path() const { return path_; }
  QString errorString() const { return library_.errorString(); }

  // Any exported name, for the names the handler does not keep
  // ("GetDisplayName", "GetQuickSetInfo").
  QFunctionPointer Resolve(const char* name);

#define ZQ_PLUGIN_ENTRY_MEMBER(name) name##Fn name = nullptr;
  ZQ_PLUGIN_ENTRY_POINTS(ZQ_PLUGIN_ENTRY_MEMBER)
#undef ZQ_PLUGIN_ENTRY_MEMBER

  // Held around the calls that reach the decoder state the plug-in keeps in
  // its globals from more than one thread (DataConv from the GUI, the
  // decode thread and the live converter; SetMsgInfo): one at a time.
  QMutex& CallLock() const { return callLock_; }

  // Libraries loaded (successfully) since the process started: lets tests
  // see that a scan with a valid cache loads nothing.
  static int LoadCount();

 private:
  void ClearEntryPoints();

  QLibrary library_;
  QString path_;
  mutable QMutex callLock_;
  // The file as held in the users table, and the private copy loaded
  // instead of it (empty when the file itself is loaded).
  QString heldFile_;
  QString privateCopy_;
};
