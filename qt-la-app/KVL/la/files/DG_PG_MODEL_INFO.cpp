#include "la/files/DG_PG_MODEL_INFO.h"

namespace {
const DG_PG_MODEL_INFO kModels[DG_PG_MODEL_INFO::kCount] = {
    {0, "Halvex A", 100000000ull, 64000, 16, 0, 0},
    {1, "Halvex B", 100000000ull, 512000, 16, 0, 0},
    {2, "Halvex B+", 200000000ull, 512000, 16, 0, 0},
    {3, "Morrin (64k)", 100000000ull, 64000, 50, 0, 0},
    {4, "Morrin (512k)", 100000000ull, 512000, 50, 0, 0},
    {5, "Castry (256M,  DGV Format)", 2400000000ull, 256000000, 128, 1, 0x035A01},
    {6, "Castry (256M,  DGW Format)", 2400000000ull, 256000000, 128, 1, 0x035A01},
    {7, "Ulmard A(512k,  DGW Format)", 100000000ull, 512000, 8, 6, 0x025A02},
    {8, "Ulmard B(1024k, DGW Format)", 200000000ull, 1024000, 16, 6, 0x025A03},
    {9, "Ulmard C(256M,  DGW Format)", 200000000ull, 256000000, 16, 6, 0x025A04},
};
}  // namespace

const DG_PG_MODEL_INFO& DG_PG_MODEL_INFO::At(int row) { return kModels[qBound(0, row, kCount - 1)]; }
