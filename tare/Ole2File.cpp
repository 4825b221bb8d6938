#include "Ole2File.h"

#include "GsfSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

namespace orsa {

namespace {

// The container keeps streams below 4096 bytes in its short-sector stream; Excel refuses a workbook
// stored there, so a small workbook is padded. Readers stop at the sheet's EOF record.
constexpr qsizetype kMinStreamSize = 4096;

QString writeErrorText() {
    return QCoreApplication::translate("TareFile", "ошибка записи");
}

QString takeError(GError *gerror, const QString &fallback) {
    if (!gerror)
        return fallback;
    const QString text = QString::fromUtf8(gerror->message);
    g_error_free(gerror);
    return text;
}

QString outputError(GsfOutput *output, const QString &fallback) {
    const GError *gerror = gsf_output_error(output);
    return gerror ? QString::fromUtf8(gerror->message) : fallback;
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

bool writeStream(GsfOutfile *container, const QString &streamName, QByteArray data, QString *error) {
    gsf::GRef<GsfOutput> stream(gsf_outfile_new_child(container, streamName.toUtf8().constData(), FALSE));
    if (!stream) {
        setError(error,
                 QCoreApplication::translate("TareFile", "не удаётся создать поток %1").arg(streamName));
        return false;
    }
    if (data.size() < kMinStreamSize)
        data.append(QByteArray(kMinStreamSize - data.size(), '\0'));
    const bool written = gsf_output_write(stream.get(), static_cast<size_t>(data.size()),
                                          reinterpret_cast<const guint8 *>(data.constData()));
    const bool closed = gsf_output_close(stream.get());
    if (!written || !closed) {
        setError(error, outputError(stream.get(), writeErrorText()));
        return false;
    }
    return true;
}

} // namespace

bool writeOle2File(const QString &path, const QString &streamName, const QByteArray &streamData,
                   QString *error) {
    gsf::init();
    GError *gerror = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    gsf::GRef<GsfOutput> file(gsf_output_stdio_new(nativePath.constData(), &gerror));
    if (!file) {
        setError(error,
                 takeError(gerror, QCoreApplication::translate("TareFile", "не удаётся создать файл")));
        return false;
    }
    gsf::GRef<GsfOutfile> container(gsf_outfile_msole_new(file.get()));
    if (!container) {
        setError(error, QCoreApplication::translate("TareFile", "не удаётся создать составной документ"));
        gsf_output_close(file.get());
        return false;
    }
    bool ok = writeStream(container.get(), streamName, streamData, error);
    // Closing the container writes its directory; closing the file renames the finished temporary
    // file over the target, or discards it when something failed before.
    const bool containerClosed = gsf_output_close(GSF_OUTPUT(container.get()));
    if (ok && !containerClosed) {
        setError(error, outputError(GSF_OUTPUT(container.get()), writeErrorText()));
        ok = false;
    }
    if (!gsf_output_is_closed(file.get()) && !gsf_output_close(file.get()) && ok) {
        setError(error, outputError(file.get(), writeErrorText()));
        ok = false;
    }
    return ok;
}

} // namespace orsa
