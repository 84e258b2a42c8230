#include "eSPIMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdio>
#include <mutex>

namespace espi {
namespace {

std::mutex SinkMutex;
MessageSink Sink;

}  // namespace

void SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex);
  Sink = std::move(sink);
}

void ShowMessage(const std::string& title, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(SinkMutex);
    if (Sink) {
      Sink(title, text);
      return;
    }
  }
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return;
  }
  const QString t = QString::fromStdString(title), body = QString::fromStdString(text);
  QMetaObject::invokeMethod(
      app,
      [t, body] {
        auto* box = new QMessageBox(QMessageBox::Warning, t, body, QMessageBox::Ok);
        box->setObjectName("eSPIMessageBox");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
      },
      Qt::QueuedConnection);
}

}  // namespace espi
