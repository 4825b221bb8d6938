#include "PoCatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gettext-po.h>

#include <cstdlib>
#include <memory>

namespace orsa {

namespace {

// libgettextpo reports through plain C callbacks without a user pointer; reading happens on one thread
// at a time, so the report of the read in progress is reached through this pointer.
thread_local PoCatalog *tReport = nullptr;

constexpr qsizetype kMaxProblems = 20;

QString describe(int severity, const char *filename, size_t lineno, const char *text) {
    const char *kind = severity == PO_SEVERITY_WARNING ? "warning" : "error";
    QString where;
    if (filename) {
        where = QString::fromLocal8Bit(filename);
        if (lineno != size_t(-1))
            where += QLatin1Char(':') + QString::number(lineno);
        where += QLatin1String(": ");
    }
    return where + QLatin1String(kind) + QLatin1String(": ") + QString::fromUtf8(text).trimmed();
}

// The handler returns even for a fatal error: po_file_read then finishes normally (it closes its file
// and restores its own handler), whereas the library's default would end the program.
void recordError(int severity, po_message_t, const char *filename, size_t lineno, size_t, int,
                 const char *text) {
    if (!tReport)
        return;
    if (severity != PO_SEVERITY_WARNING)
        tReport->ok = false;
    // A binary file yields an error per token; the first ones tell enough.
    if (tReport->problems.size() < kMaxProblems)
        tReport->problems.append(describe(severity, filename, lineno, text));
    else if (tReport->problems.size() == kMaxProblems)
        tReport->problems.append(QStringLiteral("further problems left out"));
}

void recordError2(int severity, po_message_t message1, const char *filename1, size_t lineno1, size_t column1,
                  int multiline1, const char *text1, po_message_t, const char *filename2, size_t lineno2,
                  size_t, int, const char *text2) {
    recordError(severity, message1, filename1, lineno1, column1, multiline1, text1);
    if (tReport && tReport->problems.size() < kMaxProblems)
        tReport->problems.append(describe(PO_SEVERITY_WARNING, filename2, lineno2, text2));
}

const po_xerror_handler kHandler = {recordError, recordError2};

struct FileFree {
    void operator()(po_file_t file) const { po_file_free(file); }
};
struct IteratorFree {
    void operator()(po_message_iterator_t it) const { po_message_iterator_free(it); }
};
struct CFree {
    void operator()(char *text) const { std::free(text); }
};
using CString = std::unique_ptr<char, CFree>;

// Decodes UTF-8, refusing invalid sequences so that a catalogue in another encoding never shows up as
// replacement characters.
bool decodeUtf8(const char *text, QString &out) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = decoder.decode(QByteArrayView(text ? text : ""));
    return !decoder.hasError();
}

bool isUtf8Charset(const QString &contentType) {
    const int at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const QString charset = contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
    return charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

// The header must declare UTF-8: libgettextpo hands strings over in the file's own encoding.
bool readHeader(po_file_t file, PoCatalog &catalog) {
    const CString header(const_cast<char *>(po_file_domain_header(file, nullptr)));
    if (!header) {
        catalog.problems.append(QStringLiteral("error: no header entry, so the encoding is unknown"));
        return false;
    }
    const CString contentType(po_header_field(header.get(), "Content-Type"));
    if (!contentType || !isUtf8Charset(QString::fromLatin1(contentType.get()))) {
        catalog.problems.append(QStringLiteral("error: the header does not declare charset=UTF-8"));
        return false;
    }
    const CString language(po_header_field(header.get(), "Language"));
    if (language)
        catalog.language = QString::fromUtf8(language.get()).trimmed();
    return true;
}

bool isUsable(po_message_t message) {
    const char *msgid = po_message_msgid(message);
    const char *msgstr = po_message_msgstr(message);
    const bool header = po_message_msgctxt(message) == nullptr && msgid && *msgid == '\0';
    return !header && !po_message_is_obsolete(message) && !po_message_is_fuzzy(message) &&
           po_message_msgid_plural(message) == nullptr && msgstr && *msgstr != '\0';
}

// The markers a text's values are put into: QString::arg's %1..%99 (%L1 too) and printf's %s, %d and
// the like. A translation with other markers than its source garbles every text made from it.
QStringList placeholders(const QString &text) {
    static const QRegularExpression marker(QStringLiteral("%(L?[0-9]{1,2}|[a-zA-Z])"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

bool readMessages(po_file_t file, PoCatalog &catalog) {
    const std::unique_ptr<struct po_message_iterator, IteratorFree> it(po_message_iterator(file, nullptr));
    QStringList mismatched;
    while (po_message_t message = po_next_message(it.get())) {
        if (!isUsable(message))
            continue;
        PoMessage entry;
        if (!decodeUtf8(po_message_msgctxt(message), entry.context) ||
            !decodeUtf8(po_message_msgid(message), entry.source) ||
            !decodeUtf8(po_message_msgstr(message), entry.translation)) {
            catalog.problems.append(QStringLiteral("error: an entry is not valid UTF-8"));
            return false;
        }
        // Left out, so that the source text is used: the program's texts stay whole.
        if (placeholders(entry.source) != placeholders(entry.translation)) {
            mismatched << (entry.context.isEmpty() ? entry.source : entry.context);
            continue;
        }
        catalog.messages.append(entry);
    }
    if (!mismatched.isEmpty())
        catalog.problems.append(
            QStringLiteral("warning: %1 translation(s) with other placeholders than their source text "
                           "left out, the source text is used instead: %2")
                .arg(mismatched.size())
                .arg(mismatched.join(QStringLiteral(", "))));
    return true;
}

// A refused file's catalogue: its problems, and nothing to apply.
PoCatalog refused(PoCatalog catalog) {
    catalog.ok = false;
    catalog.error = catalog.problems.join(u'\n');
    catalog.messages.clear();
    catalog.language.clear();
    return catalog;
}

} // namespace

PoCatalog readPoCatalog(const QString &path) {
    PoCatalog catalog;
    const QFileInfo info(path);
    // A directory or a device would be opened by fopen() too; only a regular file is a catalogue.
    if (!info.isFile() || !info.isReadable()) {
        catalog.problems.append(path + QLatin1String(": error: no readable file"));
        return refused(std::move(catalog));
    }
    catalog.ok = true;
    tReport = &catalog;
    const std::unique_ptr<struct po_file, FileFree> file(
        po_file_read(QFile::encodeName(path).constData(), &kHandler));
    tReport = nullptr;
    if (!file) {
        catalog.problems.append(path + QLatin1String(": error: cannot open the file"));
        catalog.ok = false;
    }
    if (catalog.ok)
        catalog.ok = readHeader(file.get(), catalog) && readMessages(file.get(), catalog);
    if (!catalog.ok)
        return refused(std::move(catalog));
    return catalog;
}

} // namespace orsa
