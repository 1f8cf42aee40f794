// Builds a database file from SQL text: mkdb OUTPUT.mdb INPUT.sql
// The output is written under a temporary name and renamed when complete.
#include <cstdio>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb OUTPUT INPUT.sql\n");
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "mkdb: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream sql;
    sql << in.rdbuf();
    const std::string out = argv[1];
    const std::string tmp = out + ".tmp";
    // A file left by an interrupted run would be opened as an existing database, and the script
    // would then run on top of its old tables.
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    char* err = nullptr;
    // One transaction around the whole script; execution stops at the first error, so the commit
    // is not reached. The newline before commit keeps a closing "--" comment in the input from
    // swallowing it. The input must not begin a transaction itself, since SQLite does not nest
    // them.
    const std::string script = "begin;\n" + sql.str() + "\ncommit;\n";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s\n", err ? err : "error");
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::perror("mkdb");
        return 1;
    }
    return 0;
}
