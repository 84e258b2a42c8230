#pragma once

#include "pa/framework/tests/PATestModule.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A report table as a page builds it: the test module's context, a report
// list, its model and the filter proxy in front of it. The filter shows
// the report rows the rule below picks (row 0 is shown whatever it says).
namespace PAReportFixture {

inline std::atomic<int> showEvery{2};
inline std::atomic<int> showOffset{0};

inline bool IsRowShown(PAProtocolContext*, int row, int) { return row % showEvery == showOffset; }

// Waits, handling events, until done holds; false after 20 s.
inline bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::yieldCurrentThread();
  }
  return true;
}

struct Table {
  Table() : descriptors{PATestModule::Descriptor(600), PAProtocolDescriptor{}}, context(descriptors.data()) {
    descriptors[0].IsRowShown = IsRowShown;
    context.SelectProtocol(600);
    model = std::make_unique<PADataModel>(&context, nullptr, &list, 0);
    model->SetColumns({"Timestamp", "Value", "Text", "Data"}, {1, 6, 1, 2});
    filter = std::make_unique<PAFilterModel>();
    filter->setSourceModel(model.get());
    filter->SetSourceList(&list);
    showEvery = 2;
    showOffset = 0;
  }
  ~Table() {
    filter.reset();
    model.reset();
  }
  // Row r: time r µs, its number in the Value cell.
  void Append(int n) {
    for (int i = 0; i < n; ++i) {
      PAReportRecord row;
      const int r = int(list.count());
      row.timeStamp = quint64(r) * 1000000;
      row.flags = 15;
      row.cells[0] = quint64(r & 0xFF);
      list.append(row);
    }
    model->doUpdateUI();
  }
  bool WaitForWorker() {
    return WaitUntil([this] { return filter->HideNextRow() == int(list.count()); });
  }

  std::vector<PAProtocolDescriptor> descriptors;
  PAProtocolContext context;
  zQListFileExt<PAReportRecord> list;
  std::unique_ptr<PADataModel> model;
  std::unique_ptr<PAFilterModel> filter;
};

}  // namespace PAReportFixture
