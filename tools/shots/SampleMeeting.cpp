/*
 * Fills the databases with one invented meeting. The system database gets the seat layout switch
 * and the meeting's row; then the meeting's own database is created and receives the delegates,
 * their sign-in states and the motions. That order is needed, because the later inserts go to the
 * file DbPath names. The first step that does not return the expected result prints a message and
 * ends the run with false, and nothing here undoes the steps before it.
 */
#include "SampleMeeting.h"

#include <QStringList>
#include <cstdio>

#include "core/EmployeesSet.h"
#include "core/MeetingDb.h"
#include "core/MottagSet.h"
#include "core/OvertureSet.h"
#include "core/SysBasicSet.h"
#include "core/UiText.h"

namespace shots {

// Serves as the key of the meeting's row and as its database's file name, so it may hold only
// characters a file name allows.
const QString kMeetingName = QStringLiteral("第一次全体会议");
const QString kMeetingDate = QStringLiteral("20261222090000");

namespace {

// Returns false so that a caller can report and leave in one statement.
bool Fail(const char* what) {
    std::fprintf(stderr, "shots: cannot write the sample %s\n", what);
    return false;
}

QString DbPath() {
    return QStringLiteral("/Data/") + kMeetingName + QStringLiteral(".mdb");
}

struct Delegate {
    const char* name;
    const char* sex;
    const char* unit;
    const char* title;
    const char* delegacy;
};

// The order matters: a row's index gives its number and seat, the first three rows are marked "是"
// for the presidium, and rows 5 and 12 (杨丽 and 马成) are absent.
const Delegate kDelegates[] = {
    {"王建国", "男", "市发展和改革委员会", "主任", "第一代表团"},
    {"李秀英", "女", "市第一人民医院", "院长", "第一代表团"},
    {"张伟", "男", "市机械厂", "厂长", "第一代表团"},
    {"刘芳", "女", "实验中学", "校长", "第二代表团"},
    {"陈志强", "男", "市建设银行", "行长", "第二代表团"},
    {"杨丽", "女", "市妇女联合会", "主席", "第二代表团"},
    {"赵明", "男", "市交通运输局", "局长", "第三代表团"},
    {"黄静", "女", "市图书馆", "馆长", "第三代表团"},
    {"周杰", "男", "市农业科学院", "研究员", "第三代表团"},
    {"吴敏", "女", "市律师协会", "律师", "第四代表团"},
    {"徐刚", "男", "市电力公司", "总经理", "第四代表团"},
    {"孙燕", "女", "市文化馆", "馆长", "第四代表团"},
    {"马成", "男", "市水务集团", "副总经理", "第五代表团"},
    {"朱红", "女", "市社会福利院", "院长", "第五代表团"},
    {"胡斌", "男", "市科技局", "副局长", "第五代表团"},
    {"郭玲", "女", "市第二中学", "教师", "第五代表团"},
};
constexpr int kDelegateCount = int(sizeof(kDelegates) / sizeof(kDelegates[0]));

struct Motion {
    const char* name;
    int type;           // index of Public VoteType1..7
    const char* result; // empty: not voted yet
    const char* candidate;
    const char* time;
};

// Results and candidates are lists with a colon after each entry. In the first result 11, 2 and 1
// votes add up to the 14 present, but the percentages are taken of all 16: 11 / 16 = 68.75%.
const Motion kMotions[] = {
    {"关于政府工作报告的决议", 0, "2:16:14:11:2:1:0:68.75%:12.50%:6.25%:本议案获得通过:", "",
     "2026/12/22/-09:40:12"},
    {"选举常务委员会副主任", 1, "1:16:14:8:4:2:0:", "张伟:刘芳:赵明:", "2026/12/22/-10:05:30"},
    {"关于城市道路改造计划的议案", 0, "", "", ""},
    {"对教育工作的满意度测评", 6, "", "", ""},
    {"选举监事会成员", 4, "", "王建国:李秀英:陈志强:杨丽:徐刚:", ""},
    {"年度工作评分", 5, "", "", ""},
};

} // namespace

bool WriteSampleMeeting() {
    // The custom seat layout on, so the discussion page offers microphone control.
    CSysBasicSet settings;
    // The update has to change exactly one row, so the settings row must already exist.
    settings.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    if (settings.Execute(QStringLiteral("update sysbasicset set SeatYesORNo = ?"), {QStringLiteral("yes")}) !=
        1)
        return Fail("seat layout switch");

    CMottagSet meeting;
    meeting.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    meeting.m_strMeeName = kMeetingName;
    meeting.m_strMeeAddr = QStringLiteral("市会议中心第一会议厅");
    meeting.m_strDateStart = QStringLiteral("2026-12-22");
    meeting.m_strDateEnd = QStringLiteral("2026-12-24");
    meeting.m_strDueNum = QString::number(kDelegateCount);
    meeting.m_strbSetLimit = QStringLiteral("2");
    meeting.m_strlimit = QStringLiteral("0");
    meeting.m_strinsertdate = kMeetingDate;
    if (meeting.Insert() != 1)
        return Fail("meeting");
    // Any result other than Created counts as failure.
    if (CreateMeetingDatabase(kMeetingName) != MeetingDbResult::Created)
        return Fail("meeting database");

    // One record object serves all the inserts, so each pass must set every field that differs
    // between delegates.
    CEmployeesSet delegates;
    delegates.SetDbPath(DbPath());
    for (int i = 0; i < kDelegateCount; ++i) {
        const Delegate& d = kDelegates[i];
        delegates.m_strCellNo = QString::number(i + 1);
        delegates.m_strEmpName = QString::fromUtf8(d.name);
        delegates.m_strEmpSex = QString::fromUtf8(d.sex);
        delegates.m_strNationality = QStringLiteral("汉");
        delegates.m_strUnit = QString::fromUtf8(d.unit);
        delegates.m_strTitle = QString::fromUtf8(d.title);
        delegates.m_strOffice_phone = QStringLiteral("0571-8800") + QString::number(1000 + i);
        delegates.m_strdelegacy = QString::fromUtf8(d.delegacy);
        delegates.m_strpresidium = QString::fromUtf8(i < 3 ? "是" : "否");
        delegates.m_strSeatNo = QStringLiteral("A") + QString::number(i + 1);
        delegates.m_strGrouping.clear();
        if (delegates.Insert() != 1)
            return Fail("delegate");
    }
    // Fourteen of sixteen signed in, as the sign-in page stores it.
    const QString present = ReadUiText(QStringLiteral("FrmManChe"), QStringLiteral("MsgScrView9"));
    const QString absent = ReadUiText(QStringLiteral("FrmManChe"), QStringLiteral("MsgScrView10"));
    // One state per delegate, in the order they were inserted.
    QStringList signs;
    for (int i = 0; i < kDelegateCount; ++i)
        signs << (i == 5 || i == 12 ? absent : present);
    if (delegates.UpdateSigns(signs) != 1)
        return Fail("sign-in states");
    // The count sits in the system database, hence the call through meeting. The literal 14 is 16
    // delegates less the two absent ones and must be changed together with them.
    if (meeting.Execute(QStringLiteral("update Mottag set SignIn = ? where MeeName = ?"),
                        {QStringLiteral("14"), kMeetingName}) != 1)
        return Fail("sign-in count");

    const QString voted = ReadUiText(QStringLiteral("FrmMeeVote"), QStringLiteral("DateYes"));
    const QString notVoted = ReadUiText(QStringLiteral("FrmMeeMat"), QStringLiteral("DataNo"));
    COvertureSet motions;
    motions.SetDbPath(DbPath());
    int n = 0;
    for (const Motion& m : kMotions) {
        motions.m_strOveName = QString::fromUtf8(m.name);
        // The table counts types from 0 and the text keys from 1: type 5 reads VoteType6.
        motions.m_strOveType =
            ReadUiText(QStringLiteral("Public"), QStringLiteral("VoteType") + QString::number(m.type + 1));
        motions.m_strVoteBase = ReadUiText(QStringLiteral("FrmMeeMat"), QStringLiteral("cbVBaseOne"));
        motions.m_strVoteAbet = ReadUiText(QStringLiteral("FrmMeeMat"), QStringLiteral("cbVAberOne"));
        motions.m_strVoteAbetValue = QStringLiteral("50");
        motions.m_strVoteTimelRes = QStringLiteral("2");
        motions.m_strVoteTimelValue = QStringLiteral("60");
        motions.m_strUnit = QStringLiteral("2");
        motions.m_strViewPer = QStringLiteral("1");
        motions.m_strViewPass = QStringLiteral("1");
        motions.m_strVoteDll = QStringLiteral("1");
        motions.m_strytText = QStringLiteral("本议案");
        // Only the scoring motion, type 5, carries a list of marks.
        motions.m_strmark = m.type == 5 ? QStringLiteral("100:80:60:40:20:") : QString();
        motions.m_strVoteState = *m.result ? voted : notVoted;
        // Starting at 10 keeps the last part two digits wide, so the stamps run from
        // 20261222090010 to 20261222090015 in table order.
        motions.m_strinsertdate = QStringLiteral("202612220900") + QString::number(10 + n++);
        if (motions.Insert() != 1)
            return Fail("motion");
        // The outcome is written in a second step that finds the row by name, so two motions with
        // the same name would match two rows and fail the check. Motions not yet voted on get
        // empty strings here.
        if (motions.Execute(QStringLiteral("update Overture set result = ?, candidate = ?, PollTimel = ? "
                                           "where OveName = ?"),
                            {QString::fromUtf8(m.result), QString::fromUtf8(m.candidate),
                             QString::fromUtf8(m.time), motions.m_strOveName}) != 1)
            return Fail("motion result");
    }
    return true;
}

} // namespace shots
