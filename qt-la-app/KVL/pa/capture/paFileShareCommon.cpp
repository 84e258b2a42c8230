#include "pa/capture/paFileShareCommon.h"

#include <QFile>

paFileShareCommon::paFileShareCommon(const QString& path) : path_(path), file_(new QFile(path)) {
  // Unbuffered: a refused write shows at once in its count, not at a later flush.
  file_->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered);
}

paFileShareCommon::~paFileShareCommon() {
  file_->close();
  delete file_;
}

bool paFileShareCommon::IsOpen() const { return file_->isOpen(); }
