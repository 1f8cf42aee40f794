#pragma once
// The discussion page of a meeting as the hold-meeting dialog makes it, in its frame.
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "core/SeatTable.h"
#include "meeting/DiscussDlg.h"
#include "support/TestSupport.h"

namespace testsupport {

// Makes the page of the meeting in the frame as the hold-meeting dialog does (beforeCreate
// sets what the dialog sets before it creates the page) and waits until the seat map has
// the given number of seats.
inline std::unique_ptr<CDiscussDlg>
OpenDiscussPage(QWidget& frame, const QString& meeting, int seats,
                const std::function<void(CDiscussDlg&)>& beforeCreate = {}) {
    auto page = std::make_unique<CDiscussDlg>();
    page->m_strMeetingName = meeting;
    page->m_nScreenWidth = 1024;
    page->m_nScreenHeight = 768;
    if (beforeCreate)
        beforeCreate(*page);
    page->Create(&frame);
    page->setGeometry(196, 22, 810, 672);
    page->InitForMeeting();
    frame.resize(1024, 741);
    frame.show();
    EXPECT_TRUE(WaitUntil([&] { return g_seatCount == seats && page->m_seatMap.Button(seats); }))
        << g_seatCount;
    return page;
}

} // namespace testsupport
