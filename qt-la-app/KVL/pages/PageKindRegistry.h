#pragma once
// The kinds of page the main window can make. Each page area registers its
// kinds at program start, and the main window makes new pages, the
// candidate pages a page file is read into and the window style only
// through this list and the page base (VirtualSubWindow), so a new kind of
// page plugs in without an edit of the main window. GUI thread only.
#include <QList>
#include <QString>
#include <functional>

class QWidget;
class VirtualSubWindow;

struct PageKindInfo {
  enum class Family { LogicAnalyzer, ProtocolAnalyzer };

  // The page kind of the page-file header and of VirtualSubWindow::PageKind.
  int kind = 0;
  // Logic-analyzer pages take the window's LA style, query every analyzer
  // for a new page and are always saved whole; the others take the PA
  // style and leave the active page while a new one is made.
  Family family = Family::ProtocolAnalyzer;
  // Caption of the wait dialog while a new page is made
  // (PAWaitStopDlg::ShowPreparing).
  int preparingCaption = 1;
  // Protocol a new page selects on its device (0: none).
  quint32 defaultProtocolId = 0;
  // Makes an empty page of the kind.
  std::function<VirtualSubWindow*(QWidget* parent)> create;
};

class PageKindRegistry {
 public:
  static PageKindRegistry& Instance();

  // Adds a kind, or replaces the one with the same code in its place; a
  // page file's candidate pages are made in the order of first
  // registration. A kind without a factory is refused (false).
  bool Register(const PageKindInfo& info);
  void Unregister(int kind);
  // Null when the kind is not registered; valid until the next change.
  const PageKindInfo* Find(int kind) const;
  QList<int> Kinds() const;
  // An empty page of the kind, or null when the kind is not registered.
  VirtualSubWindow* Create(int kind, QWidget* parent) const;
  bool IsLogicAnalyzer(int kind) const;

 private:
  QList<PageKindInfo> kinds_;
};
