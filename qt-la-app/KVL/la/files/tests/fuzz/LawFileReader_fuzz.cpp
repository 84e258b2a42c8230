// libFuzzer entry: any bytes as a LAW file image. The reader must refuse
// or read them without touching memory outside the image or overflowing.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "la/files/LawFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray image(reinterpret_cast<const char*>(data), int(size));
  LawFileReader reader(image, 45, 1920);
  reader.Read();
  return 0;
}
