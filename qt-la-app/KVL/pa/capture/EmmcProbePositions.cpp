#include "pa/capture/EmmcProbePositions.h"

const EmmcProbePosition EmmcProbePositions[] = {
    {7}, {6}, {5}, {4}, {23}, {22}, {21}, {20}, {19}, {18}, {17}, {16}, {255},
};
