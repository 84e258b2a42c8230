#include "widgets/UiColorTables.h"

const QRgb ColorPalette16[16] = {
    qRgb(155, 155, 155), qRgb(237, 28, 36),   qRgb(255, 127, 39),  qRgb(255, 242, 0),
    qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),  qRgb(163, 73, 164),
    qRgb(255, 174, 201), qRgb(255, 201, 14),  qRgb(239, 228, 176), qRgb(181, 230, 29),
    qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231), qRgb(0, 0, 0)};

const QRgb CursorPalette16[16] = {
    qRgb(255, 255, 255), qRgb(155, 155, 155), qRgb(237, 28, 36),   qRgb(255, 127, 39),
    qRgb(255, 242, 0),   qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),
    qRgb(163, 73, 164),  qRgb(255, 174, 201), qRgb(255, 201, 14),  qRgb(239, 228, 176),
    qRgb(181, 230, 29),  qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231)};

const int CursorColorIndex26[26] = {5,  4,  13, 7, 6,  12, 14, 0,  1,  3, 8, 9, 10,
                                    11, 15, 5,  4, 13, 7,  2,  12, 14, 0, 1, 3, 8};

const QRgb ReportColors18[18] = {
    qRgb(255, 153, 48),  qRgb(255, 204, 153), qRgb(255, 255, 153), qRgb(204, 255, 204), qRgb(204, 255, 255),
    qRgb(153, 204, 255), qRgb(204, 153, 255), qRgb(255, 255, 255), qRgb(255, 0, 255),   qRgb(255, 204, 0),
    qRgb(255, 255, 0),   qRgb(0, 255, 0),     qRgb(0, 255, 255),   qRgb(0, 204, 255),   qRgb(225, 51, 51),
    qRgb(0, 0, 0),       qRgb(255, 0, 0),     qRgb(0, 0, 255)};

const QRgb RowColorTable16[16] = {
    qRgb(255, 153, 104), qRgb(255, 204, 153), qRgb(255, 255, 153), qRgb(204, 255, 204),
    qRgb(204, 255, 255), qRgb(153, 204, 255), qRgb(204, 153, 255), qRgb(255, 153, 204),
    qRgb(255, 255, 89),  qRgb(172, 255, 172), qRgb(255, 255, 0),   qRgb(0, 255, 0),
    qRgb(0, 255, 255),   qRgb(138, 243, 255), qRgb(225, 51, 51),   qRgb(0, 0, 0)};

const QRgb StateColors17[17] = {
    qRgb(239, 228, 176), qRgb(181, 230, 29),  qRgb(153, 217, 234), qRgb(255, 201, 12),  qRgb(112, 146, 190),
    qRgb(200, 191, 231), qRgb(255, 174, 201), qRgb(185, 122, 87),  qRgb(155, 155, 155), qRgb(255, 127, 39),
    qRgb(255, 242, 0),   qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),  qRgb(163, 73, 164),
    qRgb(0, 0, 0),       qRgb(0, 0, 0)};

const QRgb DataBitColors9[9] = {qRgb(216, 180, 160), qRgb(255, 174, 201), qRgb(255, 127, 39),
                                qRgb(255, 201, 14),  qRgb(181, 230, 29),  qRgb(153, 217, 234),
                                qRgb(112, 146, 190), qRgb(200, 191, 231), qRgb(180, 180, 180)};

const QRgb ClauseButtonColors[4] = {qRgb(202, 221, 220), qRgb(230, 235, 253), qRgb(144, 185, 183),
                                    qRgb(255, 204, 153)};

const QRgb ByteInputBackColor = qRgb(180, 180, 180);

const QRgb DefaultSpinnerColor = qRgb(0, 0, 0);
