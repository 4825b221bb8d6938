#pragma once

// The checks the password dialogs make before anything goes to the sensor. A password is four bytes
// on the wire, so its length is counted in bytes of UTF-8: two Cyrillic letters make four.

#include <QString>

namespace orsa {

constexpr qsizetype kPasswordBytes = 4;

// The first check of a password change that failed, in the order they are made.
enum class PwdChangeCheck {
    Passed,
    CurrentNotFourBytes, // the current password is not 4 bytes long
    NotIdentical,        // new password and confirmation differ (case counts)
    NewNotFourBytes,     // the new password is not 4 bytes long
};

PwdChangeCheck CheckPwdChange(const QString &current, const QString &newPassword,
                              const QString &confirmation);

enum class MasterPwdCheck {
    Passed,
    NotFourBytes,
    WrongCharacters, // anything but the digits 0 to 9
};

MasterPwdCheck CheckMasterPwd(const QString &master);

bool IsFourBytes(const QString &password);

} // namespace orsa
