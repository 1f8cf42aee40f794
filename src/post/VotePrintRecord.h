#pragma once
// What a page routine needs to draw the result sheets of one printout, passed by value:
// the preview and the routine each work on their own copy.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "controls/ListCtrlCl.h"

namespace print {
class DeviceContext;
}

struct VotePrintRecord {
    int nPageCount = 0;                // number of pages = rows of the printed list
    int nLastPage = 0;                 // the print job prints pages 1 to this (set by the preview)
    int nCurrentPage = 0;              // the page to draw (1-based); page p shows list row p - 1
    int nPrintFlag = 0;                // 0: draw the current page; 1: run the whole print job
    QPointer<QWidget> pOwner;          // owner of the routine's message boxes
    QPointer<const CListCtrlCl> pList; // the report list whose rows are the pages
    QString strTitle;                  // the meeting name, at most 49 characters
    std::array<QString, 17> szTag;     // labels szTag1 ... szTag17, at most 39 characters each
    int nListKind = 0;                 // 1 yes/no votes, 2 elections, 0 none
};

// A page routine: with print flag 0 it draws the current page on the context (one A4
// sheet at the context's resolution); with print flag 1 it runs the whole print job on
// the printer context, messages included. It keeps nothing between calls.
using PrintPageProc = void (*)(print::DeviceContext& dc, VotePrintRecord record);
