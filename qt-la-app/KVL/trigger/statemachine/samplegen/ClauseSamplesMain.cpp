// Writes the built-in state-machine trigger samples to the file named by
// the first argument.
#include <QFile>
#include <cstdio>

#include "trigger/record/ClauseSampleFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qrx_clause_samples <output file>\n");
    return 2;
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  const QByteArray bytes = ClauseSampleFile::Build(ClauseSampleFile::BuiltInSamples());
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
