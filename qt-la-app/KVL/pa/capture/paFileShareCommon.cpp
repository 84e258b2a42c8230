#include "pa/capture/paFileShareCommon.h"

#include <QFile>

paFileShareCommon::paFileShareCommon(const QString& path) : path_(path), file_(new QFile(path)) {
  file_->open(QIODevice::ReadWrite | QIODevice::Truncate);
}

paFileShareCommon::~paFileShareCommon() {
  file_->close();
  delete file_;
}

bool paFileShareCommon::IsOpen() const { return file_->isOpen(); }
