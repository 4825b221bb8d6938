#pragma once

// What orsa-cli says: status messages on standard error as they come, results on standard output,
// either as readable lines or, with --json, as one JSON object at the end. A command that fails
// gives no results: only lines it streamed while it worked (live samples, sensors found) have been
// printed, and its JSON object holds nothing but what tells about the failure. When a command runs on several
// ports at once, each port has its own output: its lines begin with the port, and its JSON object is one
// element of the array the program prints at the end.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orsa::cli {

// The kind of a message, as "kind" in the JSON object's "messages": the status-line kinds of the
// configurator, and one for a command line that is wrong.
enum MessageKind : int {
    MessageSuccess = 0,
    MessageError = 1, // the sensor refused or did not answer, or a file or a value was refused
    MessageInfo = 2,
    MessageUsage = 3, // bad usage: the command's synopsis is under "usage"
};

class CliOutput {
public:
    void setJson(bool json) { m_json = json; }
    bool json() const { return m_json; }
    // The port whose output this is, when there are several: it begins every line, goes into the JSON
    // object, and keeps progress lines off the terminal (they would overwrite each other).
    void setPort(const QString &port) { m_port = port; }
    // A line of this output on standard error, with the port in front when there is one.
    void printErr(const QString &text) const;

    // A status message of the given kind.
    void message(int kind, const QString &text);
    // Bad usage: the reason and, when the command is known, its synopsis.
    void usage(const QString &why, const QString &synopsis);
    // A result as "key: text" (readable) and key: value (JSON), given when the command succeeds.
    void value(const QString &key, const QJsonValue &value, const QString &text = QString());
    // A line of text that is a result by itself, printed at once; in JSON it joins the array under key.
    void line(const QString &key, const QString &text);
    // The same, but printed with the other results, when the command succeeds.
    void resultLine(const QString &key, const QString &text);
    // An element of the array under key in JSON; nothing in the readable form.
    void append(const QString &key, const QJsonValue &value);
    // Why nothing answered, in plain words: one line on standard error, and "diagnosis" in the JSON
    // object whatever the exit status.
    void diagnosis(const QString &text);
    // A progress line on a terminal, overwritten by the next one; nowhere else.
    void progress(const QString &text);

    // Ends the output: the results if the command succeeded; in JSON, the object with the command,
    // its exit status and the messages.
    int finish(const QString &command, int exitCode);
    // The JSON object finish() would print.
    QJsonObject result(const QString &command, int exitCode) const;

private:
    void endProgress();
    void printOut(const QString &text) const;
    QString prefixed(const QString &text) const;

    bool m_json = false;
    QString m_port;
    bool m_progressShown = false;
    QJsonObject m_result;
    QStringList m_values; // readable results, printed on success
    QJsonArray m_messages;
    QString m_diagnosis;
};

// Writes text and a line end to standard output or standard error, as UTF-8. Lines written from
// several threads stay whole.
void PrintOut(const QString &text);
void PrintErr(const QString &text);

// Run first: a standard stream the caller closed gets /dev/null, so that no port or file opened
// later takes its number and receives the results. A closed standard output counts as one that
// failed.
void HoldStandardStreams();
// Whether a write to standard output has failed (a full disk, a closed descriptor): the rest of the
// output cannot reach its reader, and a long command may as well stop.
bool StandardOutputLost();
// Once the run's output is written: the system's reason why some of it did not reach standard
// output, or an empty text when all of it did.
QString StandardOutputFault();

} // namespace orsa::cli
