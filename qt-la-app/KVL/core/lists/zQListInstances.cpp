// The element types the program keeps in each list kind, instantiated once
// here so that every member compiles for them.
#include "core/lists/zQListMapFile.h"
#include "core/lists/zQListRAM.h"

template class zQListRAM<uchar>;
template class zQListRAM<signed char>;
template class zQListRAM<char>;
template class zQListRAM<int>;
template class zQListRAM<qint64>;
template class zQListRAM<quint64>;

template class zQListMapFile<uchar>;
template class zQListMapFile<quint64>;
