#include "core/ConfApp.h"

#include "core/DbError.h"
#include "core/ManageSet.h"
#include "core/StartupChecks.h"
#include "core/UiText.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/instance/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <optional>

CConfApp theApp;

CConfApp::CConfApp() = default;
CConfApp::~CConfApp() = default;

void CConfApp::SetUnitCounts(int units, int chairs) {
    m_nUnitCount = std::clamp(units, 0, MAX_UNITS);
    m_nChairCount = std::clamp(chairs, 0, static_cast<int>(m_nUnitCount));
}

bool CConfApp::ReadStartupRow(bool quiet) {
    bool clean = true;
    CManageSet manage;
    manage.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    {
        std::optional<DbErrorCollector> silence;
        if (quiet)
            silence.emplace();
        manage.Load();
        clean = !quiet || !silence->Any();
        // A file the program may not write still tells its language, for the message
        // that says so.
        if (!clean)
            if (const auto db = db::SqliteDatabase::OpenForReading(AppPath(manage.m_strDbPath), nullptr)) {
                db::Recordset row;
                if (db->Query(QStringLiteral("select * from Manage where tag = ?"), {QStringLiteral("tag")},
                              &row, static_cast<db::Error*>(nullptr)) &&
                    !row.IsEOF()) {
                    manage.m_strborderism = row.Text(QStringLiteral("borderism"));
                    manage.m_strfunction = row.Text(QStringLiteral("function"));
                    manage.m_strmianbmp = row.Text(QStringLiteral("mianbmp"));
                }
            }
    }
    m_strSystemType = manage.m_strfunction;
    m_strMainBitmap = manage.m_strmianbmp;
    m_strIniFile.clear();
    if (manage.m_strborderism == QLatin1String("0"))
        m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
    else if (manage.m_strborderism == QLatin1String("1"))
        m_strIniFile = QStringLiteral("/System/Menu/menu_e.ini");
    else if (manage.m_strborderism == QLatin1String("2"))
        m_strIniFile = QStringLiteral("/System/Menu/menu_p.ini");
    return clean;
}

bool CConfApp::InitInstance(const QString& executableDir, const std::function<void()>& runMainWindow) {
    // 1. The shared state.
    const QString dir = executableDir; // the caller may pass m_strAppDir itself
    ResetState();
    m_nExitCode = 0;

    // 2. The program directory, without a trailing separator.
    m_strAppDir = dir;
    while (m_strAppDir.size() > 1 && m_strAppDir.endsWith(u'/'))
        m_strAppDir.chop(1);
    if (m_strAppDir == QLatin1String("/"))
        m_strAppDir.clear();

    // 3. - 5. happen after the single-instance lock: a second start in the same instant
    // must not touch the files the first is opening. Until then the language is read
    // quietly, for the two texts that the lock's messages need.
    const auto startupTexts = [this] {
        const bool clean = ReadStartupRow(true);
        SetToolkitLanguage();
        return clean;
    };

    // 6. Single instance.
    m_lock = std::make_unique<instance::InstanceLock>(InstanceName());
    switch (m_lock->Acquire()) {
    case instance::LockResult::Failed:
        startupTexts();
        ui::AfxMessageBox(ReadUiText("Public", "RunErr1"), ui::MB_OK | ui::MB_ICONERROR);
        m_nExitCode = 1;
        return false;
    case instance::LockResult::AlreadyExists:
        // A first instance started in the same instant may not show its window yet.
        switch (instance::WaitForFirstWindow(*m_lock, InstanceName(), kFirstWindowWaitMs)) {
        case instance::FirstInstance::Raised:
            m_lock.reset();
            return false;
        case instance::FirstInstance::Gone: // it ended meanwhile: this is the one instance
            break;
        case instance::FirstInstance::NoWindow:
            m_lock.reset();
            startupTexts();
            ui::AfxMessageBox(ReadUiText("Public", "RunErr"), ui::MB_OK | ui::MB_ICONWARNING);
            break;
        }
        break;
    case instance::LockResult::Created:
        break;
    }

    // 3. The system database, checked before anything relies on it: one that cannot
    // be used ends the program with one message in the interface language (when the
    // file still tells which it is), since the login could only repeat its errors.
    const bool rowRead = startupTexts();
    if (const QString problem = SystemDatabaseProblem(AppPath(QStringLiteral("/System/SystemData.mdb")));
        !problem.isEmpty()) {
        ui::AfxMessageBox(problem, ui::MB_OK | ui::MB_ICONERROR);
        m_lock.reset();
        m_nExitCode = 1;
        return false;
    }
    // The Manage row and (4.) the language file are those read just now; only a read
    // that met an error is repeated, now with the error shown.
    if (!rowRead) {
        ReadStartupRow(false);
        SetToolkitLanguage(); // Qt's own buttons and choosers in the same language
    }

    // A chosen language file that gives no texts is named once; the texts stay empty.
    if (!m_strIniFile.isEmpty())
        if (const QString problem = LanguageFileProblem(AppPath(m_strIniFile)); !problem.isEmpty())
            ui::AfxMessageBox(problem, ui::MB_OK | ui::MB_ICONWARNING);

    // 7. Nothing to set up: the toolkit needs no control-container or OLE start.
    // 8. The main window, run modally.
    if (runMainWindow)
        runMainWindow();
    // 9.
    return false;
}
