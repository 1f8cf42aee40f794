// shots DIST PRISTINE OUT: takes the manual's pictures of the program's dialogs.
//
// Copies the program directory DIST (the program itself, meetings and meeting files
// left out; the delivered databases taken from PRISTINE) into a temporary folder, so
// the program directory is never changed, writes a sample meeting into the copy and
// grabs each dialog of the table kShots to OUT/<name>.png. A dialog whose class is not
// built yet is listed as missing. OUT/manifest.txt names the build (the SHA-256 of this
// executable, which holds every module's code) and each picture with its size and
// SHA-256, or "missing <name>"; the manual generator embeds the pictures it lists.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "SampleMeeting.h"
#include "app/ConnectDlg.h"
#include "app/LineCheckDlg.h"
#include "app/LinkErrorDlg.h"
#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "meeting/DiscussDlg.h"
#include "meeting/DocReaderDlg.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/InsertShowDlg.h"
#include "meeting/KeyMonitorDlg.h"
#include "meeting/MeetingSelectDlg.h"
#include "meeting/SeatMapDlg.h"
#include "meeting/SignInDlg.h"
#include "meeting/TimedProgressDlg.h"
#include "meeting/VoteDlg.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OpenDocument.h"
#include "post/PostMeetingDlg.h"
#include "post/PrintPreviewDlg.h"
#include "post/VotePrint.h"
#include "prep/CandidateDlg.h"
#include "prep/DelegateDlg.h"
#include "prep/PreMeetingDlg.h"
#include "prep/RichTextEditDlg.h"
#include "screen/ResultDlg.h"
#include "screen/ScreenDlg.h"
#include "settings/CameraPadDlg.h"
#include "settings/SeatCanvasDlg.h"
#include "settings/SystemSetDlg.h"
#include "settings/VideoSetDlg.h"

namespace {

// The widget to grab (the owner keeps it alive until the picture is taken).
using Owner = std::shared_ptr<void>;
// A null widget tells main that the dialog could not be opened. The owner is a shared_ptr<void>,
// which still runs the deleter of the type it was made from, so dialogs of unrelated classes fit
// in this one type.
struct Made {
    QWidget* widget = nullptr;
    Owner owner;
};
// An empty pointer passes through as a null widget, so a recipe may hand over a failed
// OpenHoldMeeting without testing it.
template <class T> Made Keep(std::shared_ptr<T> p) {
    return {p.get(), p};
}
// For a picture of only a part of what is owned: grab must stay valid as long as p lives, for
// example a child page of the owned frame.
template <class T> Made Keep(std::shared_ptr<T> p, QWidget* grab) {
    return {grab, p};
}

// The frame opened on the sample meeting (selection answered, progress window skipped).
std::shared_ptr<CHoldMeetingDlg> OpenHoldMeeting() {
    auto dlg = std::make_shared<CHoldMeetingDlg>();
    // The hook is set before OnInitDialog so that the dialogs started during set-up are answered
    // here instead of waiting for a user.
    dlg->m_runModal = [](QDialog& d) {
        if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d)) {
            select->m_strMeetingName = shots::kMeetingName;
            select->m_strMeetingDate = shots::kMeetingDate;
            return int(ui::IDOK);
        }
        // Other dialogs are not run at all and count as confirmed with OK.
        return int(ui::IDOK);
    };
    // The null result becomes a null widget in Keep, and main then counts the picture as failed
    // and goes on.
    if (!dlg->OnInitDialog())
        return nullptr;
    dlg->show();
    return dlg;
}

// The preparation dialog with the sample meeting clicked on its meeting page.
std::shared_ptr<CPreMeetingDlg> PreMeetingOnSample() {
    auto dlg = std::make_shared<CPreMeetingDlg>();
    CListCtrlCl& list = dlg->m_dlgMeeting.m_list;
    // The name is looked for in the first three columns of each row and the first match wins.
    // Without a match the dialog is returned with no row selected, so the picture is still taken.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        for (int column = 0; column < 3; ++column) {
            if (list.GetItemText(row, column) == shots::kMeetingName) {
                list.SelectItem(row);
                // No mouse event happens here, so the click handler is called by hand after the
                // row is selected.
                dlg->m_dlgMeeting.OnListClick();
                return dlg;
            }
        }
    }
    return dlg;
}

// The records dialog with the sample meeting chosen.
std::shared_ptr<CPostMeetingDlg> PostMeetingOnSample() {
    auto dlg = std::make_shared<CPostMeetingDlg>();
    // findText gives -1 when the meeting is not listed; the dialog is then returned as it opened.
    const int i = dlg->m_comboMeeting->findText(shots::kMeetingName);
    if (i >= 0) {
        dlg->m_comboMeeting->setCurrentIndex(i);
        dlg->OnSelectMeeting(i);
    }
    return dlg;
}

CVoteDlg* VotePage() {
    // The result is null both when there is no page and when the object is of another class, so
    // the caller has to test it.
    return qobject_cast<CVoteDlg*>(theApp.m_hVotePage.data());
}

// The recipe in make is stored, not run, until main reaches its row, and it is not called when
// built is false. Recipes run in table order and share theApp, so unit states set by one are still
// there for the next unless it sets them again.
struct Shot {
    const char* name; // picture file name without .png; the manual names it
    bool built;       // the dialog's class is in this build
    std::function<Made()> make;
};

// One line per picture; the manual places each by its name.
const Shot kShots[] = {
    {"login", IsBuilt<CLoginDlg>(), [] { return Keep(std::make_shared<CLoginDlg>()); }},
    {"connect", IsBuilt<CConnectDlg>(), [] { return Keep(std::make_shared<CConnectDlg>()); }},
    {"linkerror", IsBuilt<CLinkErrorDlg>(), [] { return Keep(std::make_shared<CLinkErrorDlg>()); }},
    {"main", IsBuilt<CMainDlg>(),
     [] {
         auto dlg = std::make_shared<CMainDlg>();
         dlg->SetUpWindow();
         return Keep(dlg);
     }},
    {"linecheck", IsBuilt<CLineCheckDlg>(),
     [] {
         // Units are numbered from 1 and the table from 0. Every seventh unit is offline: of 40
         // units, 7, 14, 21, 28 and 35, which leaves 35 online.
         for (int unit = 1; unit <= shots::kUnitCount; ++unit)
             theApp.m_units[unit - 1].online = unit % 7 == 0 ? 0 : 1;
         auto dlg = std::make_shared<CLineCheckDlg>(nullptr, [](int) {});
         return Keep(dlg);
     }},
    {"premeeting", IsBuilt<CPreMeetingDlg>(), [] { return Keep(PreMeetingOnSample()); }},
    {"banner", IsBuilt<CRichTextEditDlg>(),
     [] {
         // The fields are filled in before OnInitDialog is called by hand, so that set-up already
         // finds the mode, title and size.
         auto dlg = std::make_shared<CRichTextEditDlg>();
         dlg->m_bBannerMode = 1;
         dlg->m_strTitle = shots::kMeetingName;
         dlg->m_strSaveStem = shots::kMeetingDate;
         dlg->m_nWidth = 1024;
         dlg->m_nHeight = 600;
         dlg->m_crBack = 0x800000;
         dlg->OnInitDialog();
         return Keep(dlg);
     }},
    {"motions", IsBuilt<CPreMeetingDlg>(),
     [] {
         auto dlg = PreMeetingOnSample();
         // The motions page is opened first; then its first row is selected and the click handler
         // called, as on the meeting page.
         dlg->OnMotionsPage();
         dlg->m_dlgMotion.m_list.SelectItem(0);
         dlg->m_dlgMotion.OnListClick();
         return Keep(dlg);
     }},
    {"delegates", IsBuilt<CDelegateDlg>(),
     [] {
         // The page is a child of the frame, which deletes it, so the frame alone is the owner.
         // The picture takes only the page, while main shows the frame because that is the page's
         // top-level window.
         auto frame = std::make_shared<QWidget>();
         frame->setFixedSize(1024, 741);
         auto* page = new CDelegateDlg(frame.get());
         page->move(205, 40);
         page->resize(810, 655);
         // LoadForMeeting takes no argument, so the meeting's name has to be in the member before
         // the call.
         page->m_strMeetingName = shots::kMeetingName;
         page->LoadForMeeting();
         page->show();
         return Keep(frame, page);
     }},
    {"candidates", IsBuilt<CCandidateDlg>(),
     [] {
         auto dlg = std::make_shared<CCandidateDlg>();
         dlg->m_nVoteType = 1;
         // Each name is closed by a colon, the last one too.
         dlg->m_strCandidate = QStringLiteral("张伟:刘芳:赵明:");
         return Keep(dlg);
     }},
    {"meetingselect", IsBuilt<CMeetingSelectDlg>(),
     [] { return Keep(std::make_shared<CMeetingSelectDlg>(nullptr)); }},
    {"signin", IsBuilt<CSignInDlg>(),
     [] {
         // The sixteen delegates sit at units 1 to 16; those of units 6 and 13 are absent.
         for (int unit = 1; unit <= shots::kUnitCount; ++unit) {
             theApp.m_units[unit - 1].online = 1;
             // Units 1 to 16 without 6 and 13 give 14 signed in and 2 absent. Units 17 to 40 are
             // online but not signed in.
             theApp.m_units[unit - 1].signedIn = unit <= 16 && unit != 6 && unit != 13 ? 1 : 0;
         }
         auto dlg = OpenHoldMeeting();
         if (dlg) {
             dlg->OnSignIn();
             // The page is reached through theApp once OnSignIn has run. If it is not there or is
             // of another class, the frame is grabbed as it stands.
             if (auto* page = qobject_cast<CSignInDlg*>(theApp.m_hSignInPage.data())) {
                 // Both are called directly, so the picture shows the unit states set above
                 // without waiting for a later refresh.
                 page->FillStatusList();
                 page->UpdateCounts(false, false);
             }
         }
         return Keep(dlg);
     }},
    {"vote", IsBuilt<CVoteDlg>(),
     [] {
         auto dlg = OpenHoldMeeting();
         if (dlg) {
             // Set after the frame is opened and before OnVote, so the vote page opens in the
             // state that follows a finished sign-in.
             theApp.m_bSignInDone = 1;
             dlg->OnVote();
             if (CVoteDlg* page = VotePage()) {
                 page->m_listMotions.SelectItem(0);
                 page->OnMotionClick();
             }
         }
         return Keep(dlg);
     }},
    {"result", IsBuilt<CResultDlg>(),
     [] {
         auto dlg = std::make_shared<CResultDlg>();
         dlg->m_strMotionName = QStringLiteral("关于政府工作报告的决议");
         dlg->m_nVoteType = 0;
         // The figures have to agree with each other: 11, 2 and 1 out of 16 are the 68.75%, 12.50%
         // and 6.25% that follow, and 11 + 2 + 1 + 0 is the 14 before them. Each field ends with a
         // colon.
         dlg->m_strResult = QStringLiteral("2:16:14:11:2:1:0:68.75%:12.50%:6.25%:本议案获得通过:");
         dlg->m_nPercentLayout = 1;
         dlg->m_strScreenWidth = QStringLiteral("1024");
         dlg->m_strScreenHeight = QStringLiteral("768");
         return Keep(dlg);
     }},
    {"keymonitor", IsBuilt<CKeyMonitorDlg>(),
     [] {
         // Units above 16 and multiples of 5 hold no key. The others hold one bit chosen by unit %
         // 3: unit 1 gives 2, unit 2 gives 4 and unit 3 gives 1, so the three keys are mixed
         // across the seats.
         for (int unit = 1; unit <= shots::kUnitCount; ++unit)
             theApp.m_units[unit - 1].keys = unit > 16 || unit % 5 == 0 ? 0 : (1u << (unit % 3));
         auto dlg = std::make_shared<CKeyMonitorDlg>();
         dlg->m_strMeetingName = shots::kMeetingName;
         dlg->m_nVoteType = 0;
         dlg->show();
         dlg->RefreshKeys();
         return Keep(dlg);
     }},
    {"discuss", IsBuilt<CDiscussDlg>(),
     [] {
         // Unit 3 speaks, unit 7 asks for the floor, unit 9 is forbidden, 15 is offline.
         for (int unit = 1; unit <= shots::kUnitCount; ++unit) {
             UnitState& u = theApp.m_units[unit - 1];
             // Clears what earlier recipes left in the shared table, such as held keys and
             // sign-ins, before the states of this picture are set.
             u = UnitState{};
             u.online = unit == 15 ? 0 : 1;
             u.micOpen = unit == 3 ? 1 : 0;
             u.forbidden = unit == 9 ? 1 : 0;
         }
         auto dlg = OpenHoldMeeting();
         if (dlg) {
             dlg->OnDiscuss();
             // The seats come from seat.ini and their states from the unit table, each
             // on the map's own timer: here at once.
             CSeatMapDlg& map = dlg->m_discussPage.m_seatMap;
             // The seats are loaded first, because the states are then drawn onto them. AppPath
             // leads into the temporary copy, where the sample meeting switched the custom layout
             // on.
             map.LoadSeats(theApp.AppPath(QStringLiteral("/System/seat.ini")));
             map.UpdateSeatStates();
         }
         return Keep(dlg);
     }},
    {"docreader", IsBuilt<CDocReaderDlg>(),
     [] {
         auto dlg = OpenHoldMeeting();
         if (dlg) {
             dlg->OnDocReader();
             CDocReaderDlg& page = dlg->m_docReaderPage;
             page.ShowDocument(
                 QStringLiteral("各位代表：\n现在我代表市人民政府，向大会报告政府工作，请予审议。"
                                "过去一年，我们坚持稳中求进，经济运行总体平稳，城乡面貌持续改善。"
                                "全年新建和改造城市道路四十二公里，新增学位一万二千个。\n"
                                "今年的主要目标是：经济保持平稳增长，居民收入与经济增长同步，"
                                "生态环境质量继续改善。\n"));
             // Two steps forward, so the picture shows the reader past the start of the text.
             page.OnNextSentence();
             page.OnNextSentence();
         }
         return Keep(dlg);
     }},
    {"insertshow", IsBuilt<CInsertShowDlg>(),
     [] {
         auto dlg = std::make_shared<CInsertShowDlg>();
         // The colour is set before show, so that set-up finds it, and the text after show, so
         // that set-up cannot replace it.
         dlg->m_clrBack = 0x000000;
         dlg->show(); // the dialog sets itself up when first shown
         dlg->m_richText.setPlainText(QStringLiteral("请各位代表于 14:30 前回到会场，下午继续审议议案。"));
         return Keep(dlg);
     }},
    {"postmeeting", IsBuilt<CPostMeetingDlg>(),
     [] {
         auto dlg = std::make_shared<CPostMeetingDlg>();
         // Choosing the entry and calling the handler are two steps, as in PostMeetingOnSample; an
         // index of -1 skips both.
         const int i = dlg->m_comboMeeting->findText(shots::kMeetingName);
         if (i >= 0) {
             dlg->m_comboMeeting->setCurrentIndex(i);
             dlg->OnSelectMeeting(i);
         }
         return Keep(dlg);
     }},
    {"signquery", IsBuilt<CPostMeetingDlg>(),
     [] {
         auto dlg = std::make_shared<CPostMeetingDlg>();
         const int i = dlg->m_comboMeeting->findText(shots::kMeetingName);
         if (i >= 0) {
             dlg->m_comboMeeting->setCurrentIndex(i);
             dlg->OnSelectMeeting(i);
         }
         // The meeting is chosen before the query page is opened, so the page has a meeting to
         // report on.
         dlg->OnSignQuery();
         return Keep(dlg);
     }},
    {"votequery", IsBuilt<CPostMeetingDlg>(),
     [] {
         auto dlg = std::make_shared<CPostMeetingDlg>();
         const int i = dlg->m_comboMeeting->findText(shots::kMeetingName);
         if (i >= 0) {
             dlg->m_comboMeeting->setCurrentIndex(i);
             dlg->OnSelectMeeting(i);
         }
         dlg->OnVoteQuery();
         return Keep(dlg);
     }},
    // Left out for now: the preview lays out its toolbar and page inside DoModal, so a
    // preview shown without it is an empty frame.
    {"printpreview", false,
     [] {
         // The yes/no results of the sample meeting as the query page lists them.
         auto post = PostMeetingOnSample();
         // The order matters: the query page is opened, then the kind of result is chosen by its
         // interface text, then the rows are listed for the print record to use.
         post->OnVoteQuery();
         CVoteQueryDlg& page = post->m_voteQueryPage;
         page.OnSelectKind(ReadUiText(QStringLiteral("FrmVoteput"), QStringLiteral("MsgResult1")));
         page.OnShowAll();
         QStringList labels;
         // Collects the labels szTag1 to szTag17 in that order; their position in the list is all
         // that identifies them afterwards.
         for (int i = 1; i <= 17; ++i)
             labels << ReadUiText(QStringLiteral("FrmVoteput"), QStringLiteral("szTag") + QString::number(i));
         // Members are destroyed in reverse order, so the preview goes before the dialog whose
         // vote list the print record was given by address.
         struct Both {
             std::shared_ptr<CPostMeetingDlg> post;
             CPrintPreviewDlg preview;
         };
         auto both = std::make_shared<Both>();
         both->post = post;
         both->preview.SetPageCallback(
             DrawVoteResultPages,
             MakeVotePrintRecord(1, &page.m_listVotes, shots::kMeetingName, labels, nullptr));
         both->preview.resize(1024, 741);
         return Keep(both, &both->preview);
     }},
    {"camerapad", IsBuilt<CCameraPadDlg>(), [] { return Keep(std::make_shared<CCameraPadDlg>()); }},
    {"settings", IsBuilt<CSystemSetDlg>(), [] { return Keep(std::make_shared<CSystemSetDlg>()); }},
    {"videoset", IsBuilt<CVideoSetDlg>() && IsBuilt<CSystemSetDlg>(),
     [] {
         // The video page is opened inside the settings dialog, which is why the row requires both
         // classes to be built.
         auto dlg = std::make_shared<CSystemSetDlg>();
         dlg->OnVideoPage();
         return Keep(dlg);
     }},
    {"seatlayout", IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSystemSetDlg>(),
     [] {
         auto dlg = std::make_shared<CSystemSetDlg>();
         dlg->OnSeatPage();
         return Keep(dlg);
     }},
};

// Fills the temporary program directory in two passes: first DIST with the exclusions, then the
// databases of PRISTINE over it. The exclusions apply to files only, so the folders below Data and
// MeeFile are still created, but empty. The name tests are case-sensitive.
void CopyProgramDir(const QString& from, const QString& pristine, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        if (QFileInfo(src).isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else if (rel != QLatin1String("system") && !rel.startsWith(QLatin1String("Data/")) &&
                 !rel.startsWith(QLatin1String("MeeFile/")) && !rel.endsWith(QLatin1String(".pdf")))
            QFile::copy(src, to + QLatin1Char('/') + rel);
    }
    // Makes sure both folders exist even when DIST has none; mkpath also succeeds on a folder that
    // is already there.
    QDir().mkpath(to + QStringLiteral("/Data"));
    QDir().mkpath(to + QStringLiteral("/MeeFile/Meebanner"));
    QDirIterator db(pristine, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (db.hasNext()) {
        const QString src = db.next();
        const QString dst = to + QLatin1Char('/') + QDir(pristine).relativeFilePath(src);
        // QFile::copy does not overwrite, so a database already copied from DIST has to go first
        // or it would stay in place of the pristine one.
        QFile::remove(dst);
        QFile::copy(src, dst);
        // A copy takes over the permissions of its source. Without this a read-only pristine
        // database would stay read-only and the sample meeting could not be written into it.
        QFile(dst).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Gives the digest as hexadecimal text, or an empty array when the file cannot be opened. The
// device is read piece by piece, so the file is not loaded whole.
QByteArray Sha256OfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// The language file the Manage row of the system database names ("0" Simplified Chinese,
// "1" English, "2" Traditional Chinese); Simplified Chinese when the row does not tell.
QString LanguageFileOf(const QString& systemDb) {
    QString borderism;
    if (const auto db = db::SqliteDatabase::OpenForReading(systemDb, nullptr)) {
        db::Recordset row;
        if (db->Query(QStringLiteral("select borderism from Manage"), {}, &row,
                      static_cast<db::Error*>(nullptr)) &&
            !row.IsEOF())
            borderism = row.Text(QStringLiteral("borderism"));
    }
    if (borderism == QLatin1String("1"))
        return QStringLiteral("/System/Menu/menu_e.ini");
    if (borderism == QLatin1String("2"))
        return QStringLiteral("/System/Menu/menu_p.ini");
    return QStringLiteral("/System/Menu/menu.ini");
}

// Lets posted work (timers of zero, layouts, first paints) run.
void Settle() {
    // Work done in one pass can post more for the next, for example a layout that asks for a
    // repaint, so one pass is not enough.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: shots DIST PRISTINE OUT\n");
        return 2;
    }
    const QString dist = QString::fromLocal8Bit(argv[1]);
    const QString pristine = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);

    // No message box waits for an answer: each is reported and answered No or OK.
    ui::SetMessageBoxHandler([](const ui::MessageBoxRequest& r) {
        std::fprintf(stderr, "shots: message box: %s\n", r.text.toUtf8().constData());
        const unsigned buttons = r.flags & 0x0F;
        return buttons == ui::MB_OK      ? int(ui::IDOK)
               : buttons == ui::MB_YESNO ? int(ui::IDNO)
                                         : int(ui::IDCANCEL);
    });
    ui::SetOpenDocumentHandler([](const QString&) { return true; });

    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "shots: no temporary folder\n");
        return 1;
    }
    CopyProgramDir(dist, pristine, temp.path());
    theApp.ResetState();
    theApp.m_strAppDir = temp.path();
    // The interface language of the copied databases (the delivered ones: Simplified Chinese).
    theApp.m_strIniFile = LanguageFileOf(temp.path() + QStringLiteral("/System/SystemData.mdb"));
    SetToolkitLanguage();
    theApp.m_strSystemType = QStringLiteral("0");
    theApp.SetUnitCounts(shots::kUnitCount, 1);
    if (!shots::WriteSampleMeeting())
        return 1;
    CScreenDlg::CreateScreenWindow();

    QDir().mkpath(out);
    QByteArray manifest = "build " + Sha256OfFile(QCoreApplication::applicationFilePath()) + "\n";
    int failed = 0;
    for (const Shot& shot : kShots) {
        const QString file = out + QLatin1Char('/') + QString::fromLatin1(shot.name) + QStringLiteral(".png");
        QFile::remove(file);
        if (!shot.built) {
            manifest += QByteArray("missing ") + shot.name + "\n";
            continue;
        }
        Made made = shot.make();
        if (!made.widget) {
            std::fprintf(stderr, "shots: %s could not be opened\n", shot.name);
            ++failed;
            continue;
        }
        QWidget* top = made.widget->window();
        top->show();
        Settle();
        const QPixmap picture = made.widget->grab();
        if (picture.isNull() || !picture.save(file, "PNG")) {
            std::fprintf(stderr, "shots: cannot write %s\n", file.toLocal8Bit().constData());
            ++failed;
            continue;
        }
        top->hide();
        made = {};
        Settle();
        manifest += QByteArray("shot ") + shot.name + " " + QByteArray::number(picture.width()) + "x" +
                    QByteArray::number(picture.height()) + " " + Sha256OfFile(file) + "\n";
    }
    if (theApp.m_pScreenWnd)
        theApp.m_pScreenWnd->hide();

    QSaveFile m(out + QStringLiteral("/manifest.txt"));
    if (!m.open(QIODevice::WriteOnly) || m.write(manifest) != manifest.size() || !m.commit()) {
        std::fprintf(stderr, "shots: cannot write the manifest\n");
        return 1;
    }
    return failed ? 1 : 0;
}
