#include "widgets/ReportPaneTables.h"

const char* const ReportWidgetNames[7] = {"SearchLstWidget",     "TriggerLstWidget", "StatistLstWidget",
                                          "BookmarkLstWidget",   "PieWidget",        "HistogramWidget",
                                          "MeasurementLstWidget"};

const char* const ReportPaneIcons[5] = {":/icon/res/XWT_ShowSearchResult.png",
                                        ":/icon/res/XWT_ShowTrigger.png", ":/icon/res/XWT_ShowStatResult.png",
                                        ":/icon/res/XWT_ShowBookmark.png", ":/icon/res/XWT_ShowBookmark.png"};

const char* const ReportRowIcons[3] = {":/icon/res/RptIcon_bookmark.png", ":/icon/res/RptIcon_NoIcon.png",
                                       ""};

const char* const BookmarkActionIcons[3] = {":/icon/res/RptIcon_bookmark_Add.png",
                                            ":/icon/res/RptIcon_bookmark_Del.png",
                                            ":/icon/res/RptIcon_bookmark_DelAll.png"};
