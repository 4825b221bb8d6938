#include "PasswordChecks.h"

namespace orsa {

bool IsFourBytes(const QString &password) {
    return password.toUtf8().size() == kPasswordBytes;
}

PwdChangeCheck CheckPwdChange(const QString &current, const QString &newPassword,
                              const QString &confirmation) {
    if (!IsFourBytes(current))
        return PwdChangeCheck::CurrentNotFourBytes;
    if (newPassword != confirmation)
        return PwdChangeCheck::NotIdentical;
    if (!IsFourBytes(newPassword))
        return PwdChangeCheck::NewNotFourBytes;
    return PwdChangeCheck::Passed;
}

MasterPwdCheck CheckMasterPwd(const QString &master) {
    if (!IsFourBytes(master))
        return MasterPwdCheck::NotFourBytes;
    // The master password is four decimal digits. Signs, blanks and other scripts' digits that a
    // number parser might take are refused here rather than by the sensor.
    for (const QChar c : master)
        if (c < u'0' || c > u'9')
            return MasterPwdCheck::WrongCharacters;
    return MasterPwdCheck::Passed;
}

} // namespace orsa
