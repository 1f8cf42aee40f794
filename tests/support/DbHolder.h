#pragma once
// Another program holding a database: a connection of its own (not the program's
// CDbConnection) with an exclusive transaction open, so that every read and write of
// the file waits for its busy timeout and then fails, until Release or destruction.
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace testsupport {

class DbHolder {
public:
    explicit DbHolder(const QString& file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return;
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DbHolder() {
        Release();
        sqlite3_close(m_db);
    }
    DbHolder(const DbHolder&) = delete;
    DbHolder& operator=(const DbHolder&) = delete;

    bool Held() const { return m_held; }
    void Release() {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

} // namespace testsupport
