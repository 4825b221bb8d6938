/*
 * Copies one named stream of an OLE2 container into memory through libgsf. The path is opened as
 * plain input, then as a container, then the stream is looked up, and its size is checked before
 * the buffer is allocated. Failing to open the container is a plain failure, and each later one is
 * a content failure.
 */
#include "Ole2Stream.h"

#include "GsfSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

namespace orsa {

Loaded<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes) {
    using Stream = Loaded<QByteArray>;
    const QString name = QString::fromLatin1(streamName);
    gsf::init();
    gsf::GRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    // A path that cannot be opened leaves file null and ends in the same failure as a wrong
    // format.
    gsf::GRef<GsfInfile> document(file ? gsf_infile_msole_new(file.get(), nullptr) : nullptr);
    if (!document)
        return Stream::failure(QCoreApplication::translate("Ole2Stream", "это не составной документ OLE2"));
    gsf::GRef<GsfInput> stream(gsf_infile_child_by_name(document.get(), streamName));
    if (!stream)
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "в документе нет потока %1").arg(name));
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > maxBytes)
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "поток %1 больше %2 байт").arg(name).arg(maxBytes));
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty stream skips the read and succeeds with empty bytes.
    if (size > 0 &&
        !gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        return Stream::contentFailure(
            QCoreApplication::translate("Ole2Stream", "поток %1 не читается").arg(name));
    return Stream::success(std::move(bytes));
}

} // namespace orsa
