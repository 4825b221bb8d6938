// The identifier of this PC that every change stamp carries.

#include "codec/Codecs.h"
#include "protocol/TDUT.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orsa {

namespace {

#ifdef Q_OS_WIN
uint32_t systemPcId() {
    DWORD serial = 0;
    if (!GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return 0;
    return static_cast<uint32_t>(serial);
}
#else
// Without a system volume serial number, the machine id identifies the installation just as well.
uint32_t systemPcId() {
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            if (const uint32_t id = PcIdFromMachineId(file.readLine(256)); id != 0)
                return id;
    }
    return 0;
}
#endif

} // namespace

void TDUT::ReadPcId() {
    PcId = systemPcId();
}

} // namespace orsa
