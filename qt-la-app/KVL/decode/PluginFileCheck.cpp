#include "decode/PluginFileCheck.h"

#include <elf.h>

#include <QFile>
#include <cstring>

QString CheckPluginFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "cannot be read";
  const qint64 size = file.size();
  Elf64_Ehdr header;
  if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
    return "too short for a library";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_machine != EM_X86_64)
    return "not an x86-64 library";
  if (header.e_type != ET_DYN) return "not a shared library";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > 256)
    return "damaged program headers";
  const quint64 tableEnd = quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(Elf64_Phdr);
  if (header.e_phoff == 0 || tableEnd > quint64(size)) return "truncated (program headers)";
  if (!file.seek(qint64(header.e_phoff))) return "truncated (program headers)";
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64(sizeof segment))
      return "truncated (program headers)";
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    if (segment.p_offset > quint64(size) || segment.p_filesz > quint64(size) - segment.p_offset)
      return "truncated (segment beyond the end of the file)";
  }
  return QString();
}
