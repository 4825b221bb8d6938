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

Outcome writeStream(GsfOutfile *container, const QString &streamName, QByteArray data) {
    gsf::GRef<GsfOutput> stream(gsf_outfile_new_child(container, streamName.toUtf8().constData(), FALSE));
    if (!stream)
        return Outcome::failure(
            QCoreApplication::translate("TareFile", "не удаётся создать поток %1").arg(streamName));
    if (data.size() < kMinStreamSize)
        data.append(QByteArray(kMinStreamSize - data.size(), '\0'));
    const bool written = gsf_output_write(stream.get(), static_cast<size_t>(data.size()),
                                          reinterpret_cast<const guint8 *>(data.constData()));
    const bool closed = gsf_output_close(stream.get());
    if (!written || !closed)
        return Outcome::failure(outputError(stream.get(), writeErrorText()));
    return Outcome::success();
}

} // namespace

Outcome writeOle2File(const QString &path, const QString &streamName, const QByteArray &streamData) {
    gsf::init();
    GError *gerror = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    gsf::GRef<GsfOutput> file(gsf_output_stdio_new(nativePath.constData(), &gerror));
    if (!file)
        return Outcome::failure(
            takeError(gerror, QCoreApplication::translate("TareFile", "не удаётся создать файл")));
    gsf::GRef<GsfOutfile> container(gsf_outfile_msole_new(file.get()));
    if (!container) {
        gsf_output_close(file.get());
        return Outcome::failure(
            QCoreApplication::translate("TareFile", "не удаётся создать составной документ"));
    }
    Outcome result = writeStream(container.get(), streamName, streamData);
    // Closing the container writes its directory; closing the file renames the finished temporary
    // file over the target, or discards it when something failed before.
    const bool containerClosed = gsf_output_close(GSF_OUTPUT(container.get()));
    if (result.ok && !containerClosed)
        result = Outcome::failure(outputError(GSF_OUTPUT(container.get()), writeErrorText()));
    if (!gsf_output_is_closed(file.get()) && !gsf_output_close(file.get()) && result.ok)
        result = Outcome::failure(outputError(file.get(), writeErrorText()));
    return result;
}

} // namespace orsa
