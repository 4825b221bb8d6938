#pragma once

// What orsa-cli says: status messages on standard error as they come, results on standard output,
// either as readable lines or, with --json, as one JSON object at the end.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace orsa::cli {

class CliOutput {
public:
    void setJson(bool json) { m_json = json; }
    bool json() const { return m_json; }

    // A status message of the given kind (0 success, 1 error, 2 information).
    void message(int kind, const QString &text);
    // A result as "key: text" (readable) and key: value (JSON).
    void value(const QString &key, const QJsonValue &value, const QString &text = QString());
    // A line of text that is a result by itself; in JSON it joins the array under key.
    void line(const QString &key, const QString &text);
    // An element of the array under key in JSON; nothing in the readable form.
    void append(const QString &key, const QJsonValue &value);
    // A progress line on a terminal, overwritten by the next one; nowhere else.
    void progress(const QString &text);

    // Ends the output: in JSON, the object with the command, its exit status and the messages.
    int finish(const QString &command, int exitCode);

private:
    void endProgress();

    bool m_json = false;
    bool m_progressShown = false;
    QJsonObject m_result;
    QJsonArray m_messages;
};

// Writes text and a line end to standard output or standard error, as UTF-8.
void PrintOut(const QString &text);
void PrintErr(const QString &text);

} // namespace orsa::cli
