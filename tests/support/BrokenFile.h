#pragma once
// A database file the program cannot use: held by another program past the busy wait,
// or a text file in its place; and the bytes of a file, to check that nothing was
// written.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "support/DbHolder.h"

namespace testsupport {

// The file's bytes ("<none>" for a file that cannot be read).
inline QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

enum class Fault { Held, TextFile };

inline const char* FaultName(Fault fault) {
    return fault == Fault::Held ? "Held" : "TextFile";
}

// The file taken away while alive; afterwards as it was.
class Broken {
public:
    Broken(const QString& file, Fault fault) : m_file(file) {
        if (fault == Fault::Held) {
            m_holder = std::make_unique<DbHolder>(file);
            m_ok = m_holder->Held();
        } else {
            m_saved = Bytes(file);
            WriteBytes(file, "not a database\n");
            m_ok = true;
        }
        m_before = Bytes(file);
    }
    ~Broken() {
        m_holder.reset();
        if (!m_saved.isEmpty())
            WriteBytes(m_file, m_saved);
    }
    Broken(const Broken&) = delete;
    Broken& operator=(const Broken&) = delete;
    bool Ok() const { return m_ok; }
    bool Unchanged() const { return Bytes(m_file) == m_before; }

private:
    QString m_file;
    std::unique_ptr<DbHolder> m_holder;
    QByteArray m_saved, m_before;
    bool m_ok = false;
};

} // namespace testsupport
