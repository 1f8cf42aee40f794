#pragma once
// The seat layout editor as the operator meets it: the settings dialog of a full system
// with its seat pages on screen, over a fresh program directory whose settings row says
// how many units there are, whether the custom layout is on and which picture it has.
// The seat file is read back by a small reader of its own, apart from the program's.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "controls/LabelStatic.h"
#include "controls/SeatButton.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/SeatTable.h"
#include "core/UiText.h"
#include "meeting/DiscussDlg.h"
#include "settings/SeatCanvasDlg.h"
#include "settings/SeatToolDlg.h"
#include "settings/SettingsSupport.h"
#include "settings/SystemSetDlg.h"
#include "support/DiscussPage.h"
#include "support/TestSupport.h"

namespace seatedtest {

using C = CSeatCanvasDlg;
using T = CSeatToolDlg;

inline QString Found(const char* key) {
    return ReadUiText("Frmfound", key);
}

// The settings row's unit count, layout switch and picture.
inline void SetRow(int units, const QString& yesOrNo, const QString& picture = QString()) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(conn.Execute(QStringLiteral("update sysbasicset set cellnum = ?, SeatYesORNo = ?, ico = ? "
                                          "where Tag = 'tag'"),
                           {units, yesOrNo, picture}),
              1);
}

// A seat file of n seats in one row 60 pixels apart, seat k with the caption k.
inline QByteArray SeatRow(int n) {
    QByteArray text = "[appInfo]\r\ncount=" + QByteArray::number(n) + "\r\n";
    for (int k = 1; k <= n; ++k) {
        const int left = 10 + (k - 1) * 60;
        text += "[Control" + QByteArray::number(k) + "]\r\ncaption=" + QByteArray::number(k) +
                "\r\nleft=" + QByteArray::number(left) +
                "\r\ntop=20\r\nright=" + QByteArray::number(left + 42) + "\r\nbottom=62\r\n";
    }
    return text;
}

// A small BMP file of one colour.
inline QByteArray Bmp(QColor colour, QSize size = QSize(40, 30)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

// The discussion page of a meeting as the hold-meeting dialog makes it, in the frame,
// its seat map loaded with the given number of seats. Each meeting is made once.
inline std::unique_ptr<CDiscussDlg> OpenDiscussion(QWidget& frame, int seats,
                                                   const QString& meeting = QStringLiteral("Council")) {
    EXPECT_EQ(CreateMeetingDatabase(meeting), MeetingDbResult::Created);
    return testsupport::OpenDiscussPage(frame, meeting, seats);
}

// One seat as the file holds it.
struct FileSeat {
    QString caption;
    QRect button, label; // (left, top, right, bottom) as QRect(left, top, width, height)
};

// The seat file read line by line (sections and keys as they stand in the file).
class SeatFile {
public:
    explicit SeatFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QString section;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                section = line.mid(1, line.size() - 2);
            else if (const int eq = line.indexOf(QLatin1Char('=')); eq > 0)
                m_values.insert(section + QLatin1Char('/') + line.left(eq), line.mid(eq + 1));
        }
    }
    int Count() const {
        return m_values.value(QStringLiteral("appInfo/count"), QStringLiteral("-1")).toInt();
    }
    FileSeat Seat(int n) const {
        const QString s = QStringLiteral("Control") + QString::number(n) + QLatin1Char('/');
        auto v = [&](const char* key) { return m_values.value(s + QLatin1String(key)).toInt(); };
        return {m_values.value(s + QStringLiteral("caption")),
                QRect(QPoint(v("left"), v("top")), QPoint(v("right") - 1, v("bottom") - 1)),
                QRect(QPoint(v("left1"), v("top1")), QPoint(v("right1") - 1, v("bottom1") - 1))};
    }

private:
    QHash<QString, QString> m_values;
};

class SeatEditor : public ::testing::Test {
protected:
    void SetUp() override {
        InitSeatTable();
        theApp.SetUnitCounts(25, 1);
    }
    void TearDown() override {
        dlg.reset();
        InitSeatTable();
    }

    // The settings dialog, on screen, with its seat pages shown.
    void Open() {
        dlg = std::make_unique<CSystemSetDlg>();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        ASSERT_TRUE(dlg->HasPage(CSystemSetDlg::PageSeat));
        settingstest::Click(&dlg->m_btnSeat);
        ASSERT_TRUE(canvas().isVisible());
    }
    CSeatCanvasDlg& canvas() { return dlg->m_seatCanvas; }
    CSeatToolDlg& tool() { return dlg->m_seatTool; }
    QWidget* content() { return canvas().Seats(); }
    CSeatButton* button(int n) { return SeatButton(content(), n); }
    CLabelStatic* label(int n) { return SeatLabel(content(), n); }
    // The seat windows on the canvas.
    int SeatsShown() { return int(content()->findChildren<CSeatButton*>().size()); }
    QString SeatFilePath() { return program.File(QStringLiteral("/System/seat.ini")); }
    QString Photo(const QString& name) { return program.File(QStringLiteral("/System/photo/") + name); }

    // Clicks the toolbar's button, answering its question first when one is given.
    void Press(CRoundButton& b, int answer = 0) {
        if (answer)
            boxes.AnswerNext(answer);
        settingstest::Click(&b);
    }
    // Sets a spin box by its arrows' keys from its start value.
    void SetSpin(int id, int value) {
        QSpinBox* spin = tool().Spin(id);
        ASSERT_TRUE(spin);
        spin->setFocus();
        const int steps = value - spin->value();
        if (std::abs(steps) > 20)
            spin->setValue(value); // as far as the arrows would take it
        for (int i = 0; std::abs(steps) <= 20 && i < std::abs(steps); ++i)
            QTest::keyClick(spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(spin->value(), value);
    }

    testsupport::ProgramDir program; // first: it resets the application's state
    settingstest::SystemType type{QStringLiteral("0")};
    testsupport::MessageBoxRecorder boxes;
    testsupport::FileDialogRecorder files;
    std::unique_ptr<CSystemSetDlg> dlg;
};

} // namespace seatedtest
