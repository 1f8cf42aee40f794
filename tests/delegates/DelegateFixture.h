#pragma once
// The delegate page as the preparation dialog hosts it: a child of a 1024 x 741 frame
// at (205, 40), size 810 x 655, with the meeting name set and LoadForMeeting called,
// on a fresh program directory with the meeting's database made.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "core/EmployeesSet.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "prep/DelegateDlg.h"
#include "support/TestSupport.h"

namespace delegatetest {

inline QString T(const char* key) {
    return ReadUiText("FrmManinfo", key);
}

struct Delegate {
    QString cellNo, name, sex, nationality, unit, title, phone, delegacy, presidium, seat;
};

class DelegatePage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateMeetingDatabase(m_meeting), MeetingDbResult::Created);
        m_frame.setFixedSize(1024, 741);
        m_page = new CDelegateDlg(&m_frame);
        m_page->move(205, 40);
        m_page->resize(810, 655);
        m_frame.show();
        Load(m_meeting);
    }

    void Load(const QString& meeting) {
        m_page->m_strMeetingName = meeting;
        m_page->LoadForMeeting();
        m_page->show();
    }

    QLineEdit* Field(int i) const { return m_page->m_pFields[i]; }

    // Types a delegate into the fields (the sex by its list index).
    void Fill(const QString& cellNo, const QString& name, int sex = 0, const QString& seat = QString()) {
        Field(0)->setText(cellNo);
        Field(1)->setText(name);
        for (int i = 2; i < 8; ++i)
            Field(i)->setText(name.isEmpty() ? QString() : name + QStringLiteral("-") + QString::number(i));
        Field(8)->setText(seat);
        m_page->m_pSex->setCurrentIndex(sex);
    }

    void Click(QAbstractButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }

    void ClickRow(int row) {
        CListCtrlCl& list = m_page->m_list;
        const QRect r = list.visualItemRect(list.item(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    }

    // Adds through the page, answering its success message.
    void Add(const QString& cellNo, const QString& name, int sex = 0) {
        Fill(cellNo, name, sex);
        const int before = m_boxes.Count();
        Click(m_page->m_btnNew);
        ASSERT_EQ(m_boxes.Count(), before + 1);
        ASSERT_EQ(m_boxes.Boxes().last().text, T("MsgClewNew4")) << cellNo.toStdString();
    }

    CEmployeesSet Stored() const {
        CEmployeesSet set;
        set.SetDbPath(QStringLiteral("/Data/") + m_meeting + QStringLiteral(".mdb"));
        set.LoadAll();
        return set;
    }

    QStringList ListColumn(int col) const {
        QStringList out;
        for (int r = 0; r < m_page->m_list.GetItemCount(); ++r)
            out << m_page->m_list.GetItemText(r, col);
        return out;
    }

    QString LastBox() const { return m_boxes.Count() ? m_boxes.Boxes().last().text : QString(); }

    testsupport::ProgramDir m_dir;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::FileDialogRecorder m_files;
    QString m_meeting = QStringLiteral("第一次会议");
    QWidget m_frame;
    CDelegateDlg* m_page = nullptr;
};

} // namespace delegatetest
