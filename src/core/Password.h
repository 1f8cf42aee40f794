#pragma once
// The stored form of the operator password: a yescrypt hash with a random salt, both
// as text in one column. A value that is not in that form is a plain password from an
// older database, compared exactly once and then replaced by its hash.
#include <QString>

namespace password {

// The stored form of a password; empty when no random salt could be had.
QString Hash(const QString& plain);
// True when the stored text is a hash this program can check.
bool IsHashed(const QString& stored);

enum class Check { Wrong, Right, RightPlain };
// Right: the hash matches. RightPlain: the stored text is plain and equal to the typed
// text (the caller then stores the hash). Wrong otherwise.
Check Verify(const QString& typed, const QString& stored);

} // namespace password
