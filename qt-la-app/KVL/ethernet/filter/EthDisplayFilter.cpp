#include "ethernet/filter/EthDisplayFilter.h"

#include <cstring>

bool EthDisplayFilter::Compile(const QString& text, char* buffer, int buffer_size, QString& error) {
  error.clear();
  // Stored settings hold Latin-1: characters outside it become '?'.
  const QByteArray latin1 = text.trimmed().toLatin1();
  if (buffer_size <= 0 || latin1.size() >= buffer_size) {
    error = QStringLiteral("The expression is too long (at most %1 characters)").arg(buffer_size - 1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (buffer && buffer_size > 0) buffer[0] = 0;
    current_.reset();
    return false;
  }
  auto expr = std::make_shared<EthDisplayFilterExpr>();
  const bool ok = expr->Parse(QString::fromLatin1(latin1), error);
  std::lock_guard<std::mutex> lock(mutex_);
  if (ok && !expr->nodes.isEmpty()) {
    std::memcpy(buffer, latin1.constData(), size_t(latin1.size()));
    buffer[latin1.size()] = 0;
    current_ = std::move(expr);
  } else {
    buffer[0] = 0;
    current_.reset();
  }
  return ok;
}

void EthDisplayFilter::CompileFromBuffer(char* buffer, int buffer_size) {
  if (!buffer || buffer_size <= 0) return;
  buffer[buffer_size - 1] = 0;
  const QString text = QString::fromLatin1(buffer);
  QString ignored;
  Compile(text, buffer, buffer_size, ignored);
}

std::shared_ptr<const EthDisplayFilterExpr> EthDisplayFilter::Snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}
