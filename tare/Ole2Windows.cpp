// The compound document (OLE2) of an .xls workbook through Windows' own structured storage (ole32),
// where the Windows build has no libgsf: the same container the Linux build writes and reads.
#include "Ole2File.h"
#include "Ole2Stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <objbase.h>
#include <windows.h>

namespace orsa {

namespace {

// The container keeps streams below 4096 bytes in its short-sector stream; Excel refuses a workbook
// stored there, so a small workbook is padded. Readers stop at the sheet's EOF record.
constexpr qsizetype kMinStreamSize = 4096;

QString writeErrorText() {
    return QCoreApplication::translate("TareFile", "ошибка записи");
}

// Releases one COM interface however the caller leaves.
template <typename T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (m_object)
            m_object->Release();
    }
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;
    T **out() { return &m_object; }
    T *operator->() const { return m_object; }
    void reset() {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
    }

private:
    T *m_object = nullptr;
};

// COM once per calling thread; a thread that has it already in another model is left as it is.
class ComScope {
public:
    ComScope() : m_started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (m_started)
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

private:
    bool m_started;
};

std::wstring nativeName(const QString &path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

Outcome writeDocument(const std::wstring &file, const QString &streamName, QByteArray data) {
    ComRef<IStorage> storage;
    if (FAILED(StgCreateStorageEx(file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                  STGFMT_DOCFILE, 0, nullptr, nullptr, IID_IStorage,
                                  reinterpret_cast<void **>(storage.out()))))
        return Outcome::failure(
            QCoreApplication::translate("TareFile", "не удаётся создать составной документ"));
    ComRef<IStream> stream;
    if (FAILED(storage->CreateStream(streamName.toStdWString().c_str(),
                                     STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.out())))
        return Outcome::failure(
            QCoreApplication::translate("TareFile", "не удаётся создать поток %1").arg(streamName));
    if (data.size() < kMinStreamSize)
        data.append(QByteArray(kMinStreamSize - data.size(), '\0'));
    ULONG written = 0;
    if (FAILED(stream->Write(data.constData(), static_cast<ULONG>(data.size()), &written)) ||
        written != static_cast<ULONG>(data.size()))
        return Outcome::failure(writeErrorText());
    stream.reset();
    if (FAILED(storage->Commit(STGC_DEFAULT)))
        return Outcome::failure(writeErrorText());
    return Outcome::success();
}

} // namespace

Outcome writeOle2File(const QString &path, const QString &streamName, const QByteArray &streamData) {
    const ComScope com;
    // Written beside the target and moved over it when whole: a failure leaves the old file.
    const QString temporary = path + QStringLiteral(".part");
    const std::wstring temporaryName = nativeName(temporary);
    Outcome result = writeDocument(temporaryName, streamName, streamData);
    if (result.ok && !MoveFileExW(temporaryName.c_str(), nativeName(path).c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = Outcome::failure(QCoreApplication::translate("TareFile", "не удаётся создать файл"));
    if (!result.ok)
        QFile::remove(temporary);
    return result;
}

Loaded<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes) {
    using Stream = Loaded<QByteArray>;
    const QString name = QString::fromLatin1(streamName);
    const ComScope com;
    ComRef<IStorage> storage;
    if (FAILED(StgOpenStorageEx(nativeName(path).c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, STGFMT_DOCFILE,
                                0, nullptr, nullptr, IID_IStorage, reinterpret_cast<void **>(storage.out()))))
        return Stream::failure(QCoreApplication::translate("Ole2Stream", "это не составной документ OLE2"));
    ComRef<IStream> stream;
    if (FAILED(storage->OpenStream(name.toStdWString().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.out())))
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "в документе нет потока %1").arg(name));
    STATSTG status{};
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME)) ||
        status.cbSize.QuadPart > static_cast<ULONGLONG>(maxBytes))
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "поток %1 больше %2 байт").arg(name).arg(maxBytes));
    QByteArray bytes(static_cast<qsizetype>(status.cbSize.QuadPart), Qt::Uninitialized);
    ULONG read = 0;
    if (!bytes.isEmpty() && (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
                             read != static_cast<ULONG>(bytes.size())))
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "поток %1 не читается").arg(name));
    return Stream::success(std::move(bytes));
}

} // namespace orsa
