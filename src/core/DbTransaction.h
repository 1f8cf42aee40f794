#pragma once
// One transaction on an open connection, ended by its scope: every way out of the
// scope that did not commit rolls back, so a many-row write keeps all its rows or none.
//
//     CDbConnection conn;
//     conn.Open(m_strDbPath);
//     CDbTransaction trans(conn);          // BeginTrans (its error is shown)
//     if (!trans.IsActive())
//         return 0;
//     for (...)
//         if (!conn.Execute(...))
//             return 0;                     // rolled back here
//     return trans.Commit();                // 1, or 0 (shown, rolled back)
//
// The guard must not outlive its connection (declare it after the connection).
class CDbConnection;

class CDbTransaction {
public:
    explicit CDbTransaction(CDbConnection& conn);
    ~CDbTransaction();
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;

    // Begun and not ended yet.
    bool IsActive() const { return m_bActive; }
    // Commits: 1 on success, 0 when it failed or was not active (then rolled back).
    // The transaction has ended either way.
    int Commit();
    // Rolls back now (nothing when not active).
    void Rollback();

private:
    CDbConnection& m_conn;
    bool m_bActive = false;
};
