/*
 * Makes and checks the stored password text with the system's crypt library. Hash draws a fresh
 * setting and runs CryptWith on it; Verify asks IsHashed which form the stored text has, then
 * either recomputes the hash or compares plain text.
 */
#include "core/Password.h"

#include <QRegularExpression>
#include <crypt.h>
#include <cstring>

namespace password {
namespace {

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered over the full length, so the time taken does not tell where the
    // first mismatch is.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray CryptWith(const QByteArray& plain, const QByteArray& setting) {
    struct crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* out = crypt_r(plain.constData(), setting.constData(), &data);
    // crypt_r signals failure by null or by a text starting with "*"; both become an empty result,
    // which Verify counts as Wrong.
    if (!out || out[0] == '*')
        return {};
    return QByteArray(out);
}

} // namespace

QString Hash(const QString& plain) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting))
        return {};
    return QString::fromLatin1(CryptWith(plain.toUtf8(), setting));
}

bool IsHashed(const QString& stored) {
    // $y$<parameters>$<salt>$<43 characters of hash>
    static const QRegularExpression form(
        QStringLiteral(R"(^\$y\$[./A-Za-z0-9]+\$[./A-Za-z0-9]+\$[./A-Za-z0-9]{43}$)"));
    if (!form.match(stored).hasMatch())
        return false;
    const QByteArray s = stored.toLatin1();
    return crypt_checksalt(s.constData()) == CRYPT_SALT_OK;
}

Check Verify(const QString& typed, const QString& stored) {
    if (IsHashed(stored)) {
        const QByteArray s = stored.toLatin1();
        // The stored hash doubles as the setting: crypt takes method, parameters and salt from its
        // front, so the right password reproduces the whole text.
        const QByteArray out = CryptWith(typed.toUtf8(), s);
        return !out.isEmpty() && ConstantTimeEqual(out, s) ? Check::Right : Check::Wrong;
    }
    return ConstantTimeEqual(typed.toUtf8(), stored.toUtf8()) ? Check::RightPlain : Check::Wrong;
}

} // namespace password
