#include "core/ConfApp.h"

#include "core/ManageSet.h"
#include "core/StartupChecks.h"
#include "core/UiText.h"
#include "platform/instance/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

CConfApp theApp;

CConfApp::CConfApp() = default;
CConfApp::~CConfApp() = default;

void CConfApp::SetUnitCounts(int units, int chairs) {
    m_nUnitCount = std::clamp(units, 0, MAX_UNITS);
    m_nChairCount = std::clamp(chairs, 0, static_cast<int>(m_nUnitCount));
}

bool CConfApp::InitInstance(const QString& executableDir, const std::function<void()>& runMainWindow) {
    // 1. The shared state.
    const QString dir = executableDir; // the caller may pass m_strAppDir itself
    ResetState();

    // 2. The program directory, without a trailing separator.
    m_strAppDir = dir;
    while (m_strAppDir.size() > 1 && m_strAppDir.endsWith(u'/'))
        m_strAppDir.chop(1);
    if (m_strAppDir == QLatin1String("/"))
        m_strAppDir.clear();

    // 3. The Manage row. A system database that cannot be opened or read ends the
    // program with one message (the login could only repeat the database's errors).
    if (const QString problem = SystemDatabaseProblem(AppPath(QStringLiteral("/System/SystemData.mdb")));
        !problem.isEmpty()) {
        ui::AfxMessageBox(problem, ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    CManageSet manage;
    manage.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    manage.Load();
    m_strSystemType = manage.m_strfunction;
    m_strMainBitmap = manage.m_strmianbmp;

    // 4. The language file.
    if (manage.m_strborderism == QLatin1String("0"))
        m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
    else if (manage.m_strborderism == QLatin1String("1"))
        m_strIniFile = QStringLiteral("/System/Menu/menu_e.ini");
    else if (manage.m_strborderism == QLatin1String("2"))
        m_strIniFile = QStringLiteral("/System/Menu/menu_p.ini");
    SetToolkitLanguage(); // Qt's own buttons and choosers in the same language

    // A chosen language file that gives no texts is named once; the texts stay empty.
    if (!m_strIniFile.isEmpty())
        if (const QString problem = LanguageFileProblem(AppPath(m_strIniFile)); !problem.isEmpty())
            ui::AfxMessageBox(problem, ui::MB_OK | ui::MB_ICONWARNING);

    // 5. Start-up texts.
    const QString runErr = ReadUiText("Public", "RunErr");
    const QString runErr1 = ReadUiText("Public", "RunErr1");

    // 6. Single instance.
    m_lock = std::make_unique<instance::InstanceLock>(InstanceName());
    switch (m_lock->Acquire()) {
    case instance::LockResult::Failed:
        ui::AfxMessageBox(runErr1);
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
            ui::AfxMessageBox(runErr);
            break;
        }
        break;
    case instance::LockResult::Created:
        break;
    }

    // 7. Nothing to set up: the toolkit needs no control-container or OLE start.
    // 8. The main window, run modally.
    if (runMainWindow)
        runMainWindow();
    // 9.
    return false;
}
