#include "trigger/dali/DaliCommandNames.h"

// The names as IEC 62386-102 and -103 give them, in the texts the user
// sees (their spacing and punctuation included). The sources are UTF-8: one
// name of the 103 special commands holds an en dash.
namespace {

const char* const kCommand102[256] = {
    "OFF",                                    // 0
    "UP",                                     // 1
    "DOWN",                                   // 2
    "STEP UP",                                // 3
    "STEP DOWN",                              // 4
    "RECALL MAX LEVEL",                       // 5
    "RECALL MIN LEVEL",                       // 6
    "STEP DOWN AND OFF",                      // 7
    "ON AND STEP UP",                         // 8
    "RESERVED",                               // 9
    "GO TO LAST ACTIVE LEVEL",                // 10
    "RESERVED",                               // 11
    "RESERVED",                               // 12
    "RESERVED",                               // 13
    "RESERVED",                               // 14
    "RESERVED",                               // 15
    "GO TO SCENE 0",                          // 16
    "GO TO SCENE 1",                          // 17
    "GO TO SCENE 2",                          // 18
    "GO TO SCENE 3",                          // 19
    "GO TO SCENE 4",                          // 20
    "GO TO SCENE 5",                          // 21
    "GO TO SCENE 6",                          // 22
    "GO TO SCENE 7",                          // 23
    "GO TO SCENE 8",                          // 24
    "GO TO SCENE 9",                          // 25
    "GO TO SCENE 10",                         // 26
    "GO TO SCENE 11",                         // 27
    "GO TO SCENE 12",                         // 28
    "GO TO SCENE 13",                         // 29
    "GO TO SCENE 14",                         // 30
    "GO TO SCENE 15",                         // 31
    "RESET",                                  // 32
    "STORE ACTUAL LEVEL IN THE DTR",          // 33
    "SAVE PERSISTENT VARIABLES",              // 34
    "SET OPERATION MODE(DTR0)",               // 35
    "RESET MEMORY BANK(DTR0)",                // 36
    "IDENTIFY DEVICE",                        // 37
    "RESERVED",                               // 38
    "RESERVED",                               // 39
    "RESERVED",                               // 40
    "RESERVED",                               // 41
    "STORE THE DTR AS MAX LEVEL",             // 42
    "STORE THE DTR AS MIN LEVEL",             // 43
    "STORE THE DTR AS SYSTEM FAILURE LEVEL",  // 44
    "STORE THE DTR AS POWER ON LEVEL",        // 45
    "STORE THE DTR AS FADE TIME",             // 46
    "STORE THE DTR AS FADE RATE",             // 47
    "SET EXTENDED FADE TIME(DTR0)",           // 48
    "RESERVED",                               // 49
    "RESERVED",                               // 50
    "RESERVED",                               // 51
    "RESERVED",                               // 52
    "RESERVED",                               // 53
    "RESERVED",                               // 54
    "RESERVED",                               // 55
    "RESERVED",                               // 56
    "RESERVED",                               // 57
    "RESERVED",                               // 58
    "RESERVED",                               // 59
    "RESERVED",                               // 60
    "RESERVED",                               // 61
    "RESERVED",                               // 62
    "RESERVED",                               // 63
    "STORE THE DTR AS SCENE 0",               // 64
    "STORE THE DTR AS SCENE 1",               // 65
    "STORE THE DTR AS SCENE 2",               // 66
    "STORE THE DTR AS SCENE 3",               // 67
    "STORE THE DTR AS SCENE 4",               // 68
    "STORE THE DTR AS SCENE 5",               // 69
    "STORE THE DTR AS SCENE 6",               // 70
    "STORE THE DTR AS SCENE 7",               // 71
    "STORE THE DTR AS SCENE 8",               // 72
    "STORE THE DTR AS SCENE 9",               // 73
    "STORE THE DTR AS SCENE 10",              // 74
    "STORE THE DTR AS SCENE 11",              // 75
    "STORE THE DTR AS SCENE 12",              // 76
    "STORE THE DTR AS SCENE 13",              // 77
    "STORE THE DTR AS SCENE 14",              // 78
    "STORE THE DTR AS SCENE 15",              // 79
    "REMOVE FROM SCENE 0",                    // 80
    "REMOVE FROM SCENE 1",                    // 81
    "REMOVE FROM SCENE 2",                    // 82
    "REMOVE FROM SCENE 3",                    // 83
    "REMOVE FROM SCENE 4",                    // 84
    "REMOVE FROM SCENE 5",                    // 85
    "REMOVE FROM SCENE 6",                    // 86
    "REMOVE FROM SCENE 7",                    // 87
    "REMOVE FROM SCENE 8",                    // 88
    "REMOVE FROM SCENE 9",                    // 89
    "REMOVE FROM SCENE 10",                   // 90
    "REMOVE FROM SCENE 11",                   // 91
    "REMOVE FROM SCENE 12",                   // 92
    "REMOVE FROM SCENE 13",                   // 93
    "REMOVE FROM SCENE 14",                   // 94
    "REMOVE FROM SCENE 15",                   // 95
    "ADD TO GROUP 0",                         // 96
    "ADD TO GROUP 1",                         // 97
    "ADD TO GROUP 2",                         // 98
    "ADD TO GROUP 3",                         // 99
    "ADD TO GROUP 4",                         // 100
    "ADD TO GROUP 5",                         // 101
    "ADD TO GROUP 6",                         // 102
    "ADD TO GROUP 7",                         // 103
    "ADD TO GROUP 8",                         // 104
    "ADD TO GROUP 9",                         // 105
    "ADD TO GROUP 10",                        // 106
    "ADD TO GROUP 11",                        // 107
    "ADD TO GROUP 12",                        // 108
    "ADD TO GROUP 13",                        // 109
    "ADD TO GROUP 14",                        // 110
    "ADD TO GROUP 15",                        // 111
    "REMOVE FROM GROUP 0",                    // 112
    "REMOVE FROM GROUP 1",                    // 113
    "REMOVE FROM GROUP 2",                    // 114
    "REMOVE FROM GROUP 3",                    // 115
    "REMOVE FROM GROUP 4",                    // 116
    "REMOVE FROM GROUP 5",                    // 117
    "REMOVE FROM GROUP 6",                    // 118
    "REMOVE FROM GROUP 7",                    // 119
    "REMOVE FROM GROUP 8",                    // 120
    "REMOVE FROM GROUP 9",                    // 121
    "REMOVE FROM GROUP 10",                   // 122
    "REMOVE FROM GROUP 11",                   // 123
    "REMOVE FROM GROUP 12",                   // 124
    "REMOVE FROM GROUP 13",                   // 125
    "REMOVE FROM GROUP 14",                   // 126
    "REMOVE FROM GROUP 15",                   // 127
    "STORE DTR AS SHORT ADDRESS",             // 128
    "RESERVED",                               // 129
    "RESERVED",                               // 130
    "RESERVED",                               // 131
    "RESERVED",                               // 132
    "RESERVED",                               // 133
    "RESERVED",                               // 134
    "RESERVED",                               // 135
    "RESERVED",                               // 136
    "RESERVED",                               // 137
    "RESERVED",                               // 138
    "RESERVED",                               // 139
    "RESERVED",                               // 140
    "RESERVED",                               // 141
    "RESERVED",                               // 142
    "RESERVED",                               // 143
    "QUERY STATUS",                           // 144
    "QUERY BALLAST",                          // 145
    "QUERY LAMP FAILURE",                     // 146
    "QUERY LAMP POWER ON",                    // 147
    "QUERY LIMIT ERROR",                      // 148
    "QUERY RESET STATE",                      // 149
    "QUERY MISSING SHORT ADDRESS",            // 150
    "QUERY VERSION NUMBER",                   // 151
    "QUERY CONTENT DTR",                      // 152
    "QUERY DEVICE TYPE",                      // 153
    "QUERY PHYSICAL MINIMUM LEVEL",           // 154
    "QUERY POWER FAILURE",                    // 155
    "RESERVED",                               // 156
    "QUERY OPERATION MODE",                   // 157
    "QUERY LIGHT SOURCE TYPE",                // 158
    "RESERVED",                               // 159
    "QUERY ACTUAL LEVEL",                     // 160
    "QUERY MAX LEVEL",                        // 161
    "QUERY MIN LEVEL",                        // 162
    "QUERY POWER ON LEVEL",                   // 163
    "QUERY SYSTEM FAILURE LEVEL",             // 164
    "QUERY FADE TIME / FADE RATE",            // 165
    "QUERY MANUFACTURER SPECIFIC MODE",       // 166
    "QUERY NEXT DEVICE TYPE",                 // 167
    "QUERY EXTENDED FADE TIME",               // 168
    "RESERVED",                               // 169
    "QUERY CONTROL GEAR FAILURE",             // 170
    "RESERVED",                               // 171
    "RESERVED",                               // 172
    "PING",                                   // 173
    "RESERVED",                               // 174
    "RESERVED",                               // 175
    "QUERY SCENE 0 LEVEL",                    // 176
    "QUERY SCENE 1 LEVEL",                    // 177
    "QUERY SCENE 2 LEVEL",                    // 178
    "QUERY SCENE 3 LEVEL",                    // 179
    "QUERY SCENE 4 LEVEL",                    // 180
    "QUERY SCENE 5 LEVEL",                    // 181
    "QUERY SCENE 6 LEVEL",                    // 182
    "QUERY SCENE 7 LEVEL",                    // 183
    "QUERY SCENE 8 LEVEL",                    // 184
    "QUERY SCENE 9 LEVEL",                    // 185
    "QUERY SCENE 10 LEVEL",                   // 186
    "QUERY SCENE 11 LEVEL",                   // 187
    "QUERY SCENE 12 LEVEL",                   // 188
    "QUERY SCENE 13 LEVEL",                   // 189
    "QUERY SCENE 14 LEVEL",                   // 190
    "QUERY SCENE 15 LEVEL",                   // 191
    "QUERY GROUPS 0-7",                       // 192
    "QUERY GROUPS 8-15",                      // 193
    "QUERY RANDOM ADDRESS (H)",               // 194
    "QUERY RANDOM ADDRESS (M)",               // 195
    "QUERY RANDOM ADDRESS (L)",               // 196
    "RESERVED",                               // 197
    "RESERVED",                               // 198
    "RESERVED",                               // 199
    "RESERVED",                               // 200
    "WRITE MEMORY LOCATION - NO REPLY",       // 201
    "RESERVED",                               // 202
    "RESERVED",                               // 203
    "RESERVED",                               // 204
    "RESERVED",                               // 205
    "RESERVED",                               // 206
    "RESERVED",                               // 207
    "RESERVED",                               // 208
    "RESERVED",                               // 209
    "RESERVED",                               // 210
    "RESERVED",                               // 211
    "RESERVED",                               // 212
    "RESERVED",                               // 213
    "RESERVED",                               // 214
    "RESERVED",                               // 215
    "RESERVED",                               // 216
    "RESERVED",                               // 217
    "RESERVED",                               // 218
    "RESERVED",                               // 219
    "RESERVED",                               // 220
    "RESERVED",                               // 221
    "RESERVED",                               // 222
    "RESERVED",                               // 223
    "APPLICATION EXTENDED COMMANDS",          // 224
    "APPLICATION EXTENDED COMMANDS",          // 225
    "APPLICATION EXTENDED COMMANDS",          // 226
    "APPLICATION EXTENDED COMMANDS",          // 227
    "APPLICATION EXTENDED COMMANDS",          // 228
    "APPLICATION EXTENDED COMMANDS",          // 229
    "APPLICATION EXTENDED COMMANDS",          // 230
    "APPLICATION EXTENDED COMMANDS",          // 231
    "APPLICATION EXTENDED COMMANDS",          // 232
    "APPLICATION EXTENDED COMMANDS",          // 233
    "APPLICATION EXTENDED COMMANDS",          // 234
    "APPLICATION EXTENDED COMMANDS",          // 235
    "APPLICATION EXTENDED COMMANDS",          // 236
    "APPLICATION EXTENDED COMMANDS",          // 237
    "APPLICATION EXTENDED COMMANDS",          // 238
    "APPLICATION EXTENDED COMMANDS",          // 239
    "APPLICATION EXTENDED COMMANDS",          // 240
    "APPLICATION EXTENDED COMMANDS",          // 241
    "APPLICATION EXTENDED COMMANDS",          // 242
    "APPLICATION EXTENDED COMMANDS",          // 243
    "APPLICATION EXTENDED COMMANDS",          // 244
    "APPLICATION EXTENDED COMMANDS",          // 245
    "APPLICATION EXTENDED COMMANDS",          // 246
    "APPLICATION EXTENDED COMMANDS",          // 247
    "APPLICATION EXTENDED COMMANDS",          // 248
    "APPLICATION EXTENDED COMMANDS",          // 249
    "APPLICATION EXTENDED COMMANDS",          // 250
    "APPLICATION EXTENDED COMMANDS",          // 251
    "APPLICATION EXTENDED COMMANDS",          // 252
    "APPLICATION EXTENDED COMMANDS",          // 253
    "APPLICATION EXTENDED COMMANDS",          // 254
    "APPLICATION EXTENDED COMMANDS",          // 255
};

const DaliSpecialCommand kSpecial102[48] = {
    {0, ""},                                // 0
    {0, ""},                                // 1
    {0, ""},                                // 2
    {0, ""},                                // 3
    {0, ""},                                // 4
    {0, ""},                                // 5
    {0, ""},                                // 6
    {0, ""},                                // 7
    {0, ""},                                // 8
    {0, ""},                                // 9
    {0, ""},                                // 10
    {0, ""},                                // 11
    {0, ""},                                // 12
    {0, ""},                                // 13
    {0, ""},                                // 14
    {0, ""},                                // 15
    {256, "TERMINATE"},                     // 16
    {257, "DATA TRANSFER REGISTER (DTR)"},  // 17
    {258, "INITIALISE"},                    // 18
    {259, "RANDOMISE"},                     // 19
    {260, "COMPARE"},                       // 20
    {261, "WITHDRAW"},                      // 21
    {262, "RESERVED"},                      // 22
    {263, "RESERVED"},                      // 23
    {264, "SEARCHADDRH"},                   // 24
    {265, "SEARCHADDRM"},                   // 25
    {266, "SEARCHADDRL"},                   // 26
    {267, "PROGRAM SHORT ADDRESS"},         // 27
    {268, "VERIFY SHORT ADDRESS"},          // 28
    {269, "QUERY SHORT ADDRESS"},           // 29
    {270, "PHYSICAL SELECTION"},            // 30
    {271, "RESERVED"},                      // 31
    {272, "ENABLE DEVICE TYPE"},            // 32
    {273, "RESERVED"},                      // 33
    {274, "RESERVED"},                      // 34
    {275, "RESERVED"},                      // 35
    {276, "RESERVED"},                      // 36
    {277, "RESERVED"},                      // 37
    {278, "RESERVED"},                      // 38
    {279, "RESERVED"},                      // 39
    {280, "RESERVED"},                      // 40
    {281, "RESERVED"},                      // 41
    {282, "RESERVED"},                      // 42
    {283, "RESERVED"},                      // 43
    {284, "RESERVED"},                      // 44
    {285, "RESERVED"},                      // 45
    {286, "RESERVED"},                      // 46
    {287, "RESERVED"},                      // 47
};

const char* const kDeviceCommand103[73] = {
    "IDENTIFY DEVICE",                              // 0
    "RESET POWER CYCLE SEEN",                       // 1
    "",                                             // 2
    "",                                             // 3
    "",                                             // 4
    "",                                             // 5
    "",                                             // 6
    "",                                             // 7
    "",                                             // 8
    "",                                             // 9
    "",                                             // 10
    "",                                             // 11
    "",                                             // 12
    "",                                             // 13
    "",                                             // 14
    "",                                             // 15
    "RESET",                                        // 16
    "RESET MEMORY BANK (DTR0)",                     // 17
    "",                                             // 18
    "",                                             // 19
    "SET SHORT ADDRESS (DTR0)",                     // 20
    "ENABLE WRITE MEMORY",                          // 21
    "ENABLE APPLICATION CONTROLLER",                // 22
    "DISABLE APPLICATION CONTROLLER",               // 23
    "SET OPERATING MODE (DTR0)",                    // 24
    "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)",        // 25
    "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )",     // 26
    "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)",   // 27
    "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)",  // 28
    "START QUIESCENT MODE",                         // 29
    "STOP QUIESCENT MODE",                          // 30
    "ENABLE POWER CYCLE NOTIFICATION",              // 31
    "DISABLE POWER CYCLE NOTIFICATION",             // 32
    "SAVE PERSISTENT VARIABLES",                    // 33
    "",                                             // 34
    "",                                             // 35
    "",                                             // 36
    "",                                             // 37
    "",                                             // 38
    "",                                             // 39
    "",                                             // 40
    "",                                             // 41
    "",                                             // 42
    "",                                             // 43
    "",                                             // 44
    "",                                             // 45
    "",                                             // 46
    "",                                             // 47
    "QUERY DEVICE STATUS",                          // 48
    "QUERY APPLICATION CONTROLLER ERROR",           // 49
    "QUERY INPUT DEVICE ERROR",                     // 50
    "QUERY MISSING SHORT ADDRESS",                  // 51
    "QUERY VERSION NUMBER",                         // 52
    "QUERY NUMBER OF INSTANCES",                    // 53
    "QUERY CONTENT DTR0",                           // 54
    "QUERY CONTENT DTR1",                           // 55
    "QUERY CONTENT DTR2",                           // 56
    "QUERY RANDOM ADDRESS (H)",                     // 57
    "QUERY RANDOM ADDRESS (M)",                     // 58
    "QUERY RANDOM ADDRESS (L)",                     // 59
    "READ MEMORY LOCATION (DTR1, DTR0)",            // 60
    "QUERY APPLICATION CONTROL ENABLED",            // 61
    "QUERY OPERATING MODE",                         // 62
    "QUERY MANUFACTURER SPECIFIC MODE",             // 63
    "QUERY QUIESCENT MODE",                         // 64
    "QUERY DEVICE GROUPS 0-7",                      // 65
    "QUERY DEVICE GROUPS 8-15",                     // 66
    "QUERY DEVICE GROUPS 16-23",                    // 67
    "QUERY DEVICE GROUPS 24-31",                    // 68
    "QUERY POWER CYCLE NOTIFICATION",               // 69
    "QUERY DEVICE CAPABILITIES",                    // 70
    "QUERY EXTENDED VERSION NUMBER(DTR0)",          // 71
    "QUERY RESET STATE",                            // 72
};

const char* const kInstanceCommand103[147] = {
    "",                                     // 0
    "",                                     // 1
    "",                                     // 2
    "",                                     // 3
    "",                                     // 4
    "",                                     // 5
    "",                                     // 6
    "",                                     // 7
    "",                                     // 8
    "",                                     // 9
    "",                                     // 10
    "",                                     // 11
    "",                                     // 12
    "",                                     // 13
    "",                                     // 14
    "",                                     // 15
    "",                                     // 16
    "",                                     // 17
    "",                                     // 18
    "",                                     // 19
    "",                                     // 20
    "",                                     // 21
    "",                                     // 22
    "",                                     // 23
    "",                                     // 24
    "",                                     // 25
    "",                                     // 26
    "",                                     // 27
    "",                                     // 28
    "",                                     // 29
    "",                                     // 30
    "",                                     // 31
    "",                                     // 32
    "",                                     // 33
    "",                                     // 34
    "",                                     // 35
    "",                                     // 36
    "",                                     // 37
    "",                                     // 38
    "",                                     // 39
    "",                                     // 40
    "",                                     // 41
    "",                                     // 42
    "",                                     // 43
    "",                                     // 44
    "",                                     // 45
    "",                                     // 46
    "",                                     // 47
    "",                                     // 48
    "",                                     // 49
    "",                                     // 50
    "",                                     // 51
    "",                                     // 52
    "",                                     // 53
    "",                                     // 54
    "",                                     // 55
    "",                                     // 56
    "",                                     // 57
    "",                                     // 58
    "",                                     // 59
    "",                                     // 60
    "",                                     // 61
    "",                                     // 62
    "",                                     // 63
    "",                                     // 64
    "",                                     // 65
    "",                                     // 66
    "",                                     // 67
    "",                                     // 68
    "",                                     // 69
    "",                                     // 70
    "",                                     // 71
    "",                                     // 72
    "",                                     // 73
    "",                                     // 74
    "",                                     // 75
    "",                                     // 76
    "",                                     // 77
    "",                                     // 78
    "",                                     // 79
    "",                                     // 80
    "",                                     // 81
    "",                                     // 82
    "",                                     // 83
    "",                                     // 84
    "",                                     // 85
    "",                                     // 86
    "",                                     // 87
    "",                                     // 88
    "",                                     // 89
    "",                                     // 90
    "",                                     // 91
    "",                                     // 92
    "",                                     // 93
    "",                                     // 94
    "",                                     // 95
    "",                                     // 96
    "SET EVENT PRIORITY (DTR0)",            // 97
    "ENABLE INSTANCE",                      // 98
    "DISABLE INSTANCE",                     // 99
    "SET PRIMARY INSTANCE GROUP (DTR0)",    // 100
    "SET INSTANCE GROUP 1 (DTR0)",          // 101
    "SET INSTANCE GROUP 2 (DTR0)",          // 102
    "SET EVENT SCHEME (DTR0)",              // 103
    "SET EVENT FILTER (DTR2, DTR1, DTR0)",  // 104
    "",                                     // 105
    "",                                     // 106
    "",                                     // 107
    "",                                     // 108
    "",                                     // 109
    "",                                     // 110
    "",                                     // 111
    "",                                     // 112
    "",                                     // 113
    "",                                     // 114
    "",                                     // 115
    "",                                     // 116
    "",                                     // 117
    "",                                     // 118
    "",                                     // 119
    "",                                     // 120
    "",                                     // 121
    "",                                     // 122
    "",                                     // 123
    "",                                     // 124
    "",                                     // 125
    "",                                     // 126
    "",                                     // 127
    "QUERY INSTANCE TYPE",                  // 128
    "QUERY RESOLUTION",                     // 129
    "QUERY INSTANCE ERROR",                 // 130
    "QUERY INSTANCE STATUS",                // 131
    "QUERY EVENT PRIORITY",                 // 132
    "",                                     // 133
    "QUERY INSTANCE ENABLED",               // 134
    "",                                     // 135
    "QUERY PRIMARY INSTANCE GROUP",         // 136
    "QUERY INSTANCE GROUP 1",               // 137
    "QUERY INSTANCE GROUP 2",               // 138
    "QUERY EVENT SCHEME",                   // 139
    "QUERY INPUT VALUE",                    // 140
    "QUERY INPUT VALUE LATCH",              // 141
    "QUERY FEATURE TYPE",                   // 142
    "QUERY NEXT FEATURE TYPE",              // 143
    "QUERY EVENT FILTER 0-7",               // 144
    "QUERY EVENT FILTER 8-15",              // 145
    "QUERY EVENT FILTER 16-23",             // 146
};

const char* const kSpecialCommand103[256] = {
    "TERMINATE",                                            // 0
    "INITIALISE (device)",                                  // 1
    "RANDOMISE",                                            // 2
    "COMPARE",                                              // 3
    "WITHDRAW",                                             // 4
    "SEARCHADDRH (data)",                                   // 5
    "SEARCHADDRM (data)",                                   // 6
    "SEARCHADDRL (data)",                                   // 7
    "PROGRAM SHORT ADDRESS (data)",                         // 8
    "VERIFY SHORT ADDRESS (data)",                          // 9
    "QUERY SHORT ADDRESS",                                  // 10
    "",                                                     // 11
    "",                                                     // 12
    "",                                                     // 13
    "",                                                     // 14
    "",                                                     // 15
    "",                                                     // 16
    "",                                                     // 17
    "",                                                     // 18
    "",                                                     // 19
    "",                                                     // 20
    "",                                                     // 21
    "",                                                     // 22
    "",                                                     // 23
    "",                                                     // 24
    "",                                                     // 25
    "",                                                     // 26
    "",                                                     // 27
    "",                                                     // 28
    "",                                                     // 29
    "",                                                     // 30
    "",                                                     // 31
    "WRITE MEMORY LOCATION (DTR1, DTR0, data)",             // 32
    "WRITE MEMORY LOCATION – NO REPLY (DTR1, DTR0, data)",  // 33
    "",                                                     // 34
    "",                                                     // 35
    "",                                                     // 36
    "",                                                     // 37
    "",                                                     // 38
    "",                                                     // 39
    "",                                                     // 40
    "",                                                     // 41
    "",                                                     // 42
    "",                                                     // 43
    "",                                                     // 44
    "",                                                     // 45
    "",                                                     // 46
    "",                                                     // 47
    "DTR0 (data)",                                          // 48
    "DTR1 (data)",                                          // 49
    "DTR2 (data)",                                          // 50
    "SEND TESTFRAME (data)",                                // 51
    "",                                                     // 52
    "",                                                     // 53
    "",                                                     // 54
    "",                                                     // 55
    "",                                                     // 56
    "",                                                     // 57
    "",                                                     // 58
    "",                                                     // 59
    "",                                                     // 60
    "",                                                     // 61
    "",                                                     // 62
    "",                                                     // 63
    "",                                                     // 64
    "",                                                     // 65
    "",                                                     // 66
    "",                                                     // 67
    "",                                                     // 68
    "",                                                     // 69
    "",                                                     // 70
    "",                                                     // 71
    "",                                                     // 72
    "",                                                     // 73
    "",                                                     // 74
    "",                                                     // 75
    "",                                                     // 76
    "",                                                     // 77
    "",                                                     // 78
    "",                                                     // 79
    "",                                                     // 80
    "",                                                     // 81
    "",                                                     // 82
    "",                                                     // 83
    "",                                                     // 84
    "",                                                     // 85
    "",                                                     // 86
    "",                                                     // 87
    "",                                                     // 88
    "",                                                     // 89
    "",                                                     // 90
    "",                                                     // 91
    "",                                                     // 92
    "",                                                     // 93
    "",                                                     // 94
    "",                                                     // 95
    "",                                                     // 96
    "",                                                     // 97
    "",                                                     // 98
    "",                                                     // 99
    "",                                                     // 100
    "",                                                     // 101
    "",                                                     // 102
    "",                                                     // 103
    "",                                                     // 104
    "",                                                     // 105
    "",                                                     // 106
    "",                                                     // 107
    "",                                                     // 108
    "",                                                     // 109
    "",                                                     // 110
    "",                                                     // 111
    "",                                                     // 112
    "",                                                     // 113
    "",                                                     // 114
    "",                                                     // 115
    "",                                                     // 116
    "",                                                     // 117
    "",                                                     // 118
    "",                                                     // 119
    "",                                                     // 120
    "",                                                     // 121
    "",                                                     // 122
    "",                                                     // 123
    "",                                                     // 124
    "",                                                     // 125
    "",                                                     // 126
    "",                                                     // 127
    "",                                                     // 128
    "",                                                     // 129
    "",                                                     // 130
    "",                                                     // 131
    "",                                                     // 132
    "",                                                     // 133
    "",                                                     // 134
    "",                                                     // 135
    "",                                                     // 136
    "",                                                     // 137
    "",                                                     // 138
    "",                                                     // 139
    "",                                                     // 140
    "",                                                     // 141
    "",                                                     // 142
    "",                                                     // 143
    "",                                                     // 144
    "",                                                     // 145
    "",                                                     // 146
    "",                                                     // 147
    "",                                                     // 148
    "",                                                     // 149
    "",                                                     // 150
    "",                                                     // 151
    "",                                                     // 152
    "",                                                     // 153
    "",                                                     // 154
    "",                                                     // 155
    "",                                                     // 156
    "",                                                     // 157
    "",                                                     // 158
    "",                                                     // 159
    "",                                                     // 160
    "",                                                     // 161
    "",                                                     // 162
    "",                                                     // 163
    "",                                                     // 164
    "",                                                     // 165
    "",                                                     // 166
    "",                                                     // 167
    "",                                                     // 168
    "",                                                     // 169
    "",                                                     // 170
    "",                                                     // 171
    "",                                                     // 172
    "",                                                     // 173
    "",                                                     // 174
    "",                                                     // 175
    "",                                                     // 176
    "",                                                     // 177
    "",                                                     // 178
    "",                                                     // 179
    "",                                                     // 180
    "",                                                     // 181
    "",                                                     // 182
    "",                                                     // 183
    "",                                                     // 184
    "",                                                     // 185
    "",                                                     // 186
    "",                                                     // 187
    "",                                                     // 188
    "",                                                     // 189
    "",                                                     // 190
    "",                                                     // 191
    "",                                                     // 192
    "",                                                     // 193
    "",                                                     // 194
    "",                                                     // 195
    "",                                                     // 196
    "",                                                     // 197
    "",                                                     // 198
    "",                                                     // 199
    "",                                                     // 200
    "",                                                     // 201
    "",                                                     // 202
    "",                                                     // 203
    "",                                                     // 204
    "",                                                     // 205
    "",                                                     // 206
    "",                                                     // 207
    "",                                                     // 208
    "",                                                     // 209
    "",                                                     // 210
    "",                                                     // 211
    "",                                                     // 212
    "",                                                     // 213
    "",                                                     // 214
    "",                                                     // 215
    "",                                                     // 216
    "",                                                     // 217
    "",                                                     // 218
    "",                                                     // 219
    "",                                                     // 220
    "",                                                     // 221
    "",                                                     // 222
    "",                                                     // 223
    "",                                                     // 224
    "",                                                     // 225
    "",                                                     // 226
    "",                                                     // 227
    "",                                                     // 228
    "",                                                     // 229
    "",                                                     // 230
    "",                                                     // 231
    "",                                                     // 232
    "",                                                     // 233
    "",                                                     // 234
    "",                                                     // 235
    "",                                                     // 236
    "",                                                     // 237
    "",                                                     // 238
    "",                                                     // 239
    "",                                                     // 240
    "",                                                     // 241
    "",                                                     // 242
    "",                                                     // 243
    "",                                                     // 244
    "",                                                     // 245
    "",                                                     // 246
    "",                                                     // 247
    "",                                                     // 248
    "",                                                     // 249
    "",                                                     // 250
    "",                                                     // 251
    "",                                                     // 252
    "",                                                     // 253
    "",                                                     // 254
    "",                                                     // 255
};

template <int N>
const char* At(const char* const (&table)[N], int index) {
  return index >= 0 && index < N ? table[index] : "";
}

}  // namespace

namespace DaliCommandNames {

const char* Command102(int code) { return At(kCommand102, code); }

const DaliSpecialCommand* Special102(int index) {
  return index >= 0 && index < kSpecial102Count ? &kSpecial102[index] : nullptr;
}

const char* DeviceCommand103(int opcode) { return At(kDeviceCommand103, opcode); }

const char* InstanceCommand103(int opcode) { return At(kInstanceCommand103, opcode); }

const char* SpecialCommand103(int index) { return At(kSpecialCommand103, index); }

int DeviceCommand103Count() { return int(sizeof kDeviceCommand103 / sizeof kDeviceCommand103[0]); }

int InstanceCommand103Count() { return int(sizeof kInstanceCommand103 / sizeof kInstanceCommand103[0]); }

}  // namespace DaliCommandNames
