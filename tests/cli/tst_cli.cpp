// orsa-cli as a user runs it: the real binary against the simulator binary over a pseudo-terminal.
// For each command family the output, the exit status and what the sensor holds afterwards.

#include "SimProcess.h"
#include "codec/Crc16.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"
#include "tests/support/FullDevice.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/PdfText.h"
#include "tests/support/PortLockFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using orsa::PcIdText;
using orsa::SensorLink;
using orsa::TDUT;
using orsa::testing::pdfText;

namespace {

// Texts of this kind are looked for as substrings of standard error. RunCli puts the Russian
// language in front of a run that names none, so a Russian expectation holds whatever the machine
// running the tests speaks. This one is the answer to a password the sensor did not accept, the
// next one to a password of the wrong length, which is found before the port is used.
const QString kPwdErr = QStringLiteral("Неверный пароль для изменения настроек");
const QString kPwdLength = QStringLiteral("Пароль должен состоять из 4-х символов");

// The newest change-log record of a sensor state, as hex.
QString newestRecord(const QJsonObject &state) {
    // An array without records gives an undefined value here and so an empty string, not a crash;
    // a comparison with an expected record then fails plainly. The text has two hex digits per
    // byte, so the callers' mid(20, 12) means bytes 10 to 15 of the record and mid(12, 8) bytes 6
    // to 9.
    return state.value(QStringLiteral("log")).toArray().last().toString();
}

int changeCount(const QJsonObject &state) {
    // A state without the key, such as the empty object of an address where no sensor is, counts
    // as 0. The cases therefore compare the count before and after a command instead of relying on
    // a fixed number, which would change with the simulator's initial log.
    return state.value(QStringLiteral("changeCount")).toInt();
}

// Builds a firmware image the tool accepts: blocks of 64 bytes, the last of them a trailer with
// version, date and checksum, the others filled with a pattern. The argument counts the trailer
// too, so 66 gives 65 data blocks. It must be at least 1, or the trailer's offset would be
// negative.
QByteArray firmwareFile(int blocks) {
    QByteArray file(qsizetype{blocks} * 64, '\0');
    // The step of 29 is odd, so the byte values repeat only after 256 positions and neighbouring
    // 64-byte blocks differ. A block sent twice, left out or put in the wrong place would not look
    // like its neighbour.
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 29 + 5);
    // Start of the trailer, the last 64 bytes. For 66 blocks the file has 4224 bytes and t is
    // 4160, which is also the image size the simulator reports after the update in the firmware
    // case.
    const qsizetype t = file.size() - 64;
    // Version 4.1.7 in three bytes. The tool shows it as "v. 4.1.7 - 20190505", and the expected
    // texts of the firmware rows depend on these bytes and on the two date bytes below.
    file[t] = 4;
    file[t + 1] = 1;
    file[t + 2] = 7;
    file[t + 3] = 0;
    // The date is a 16-bit value, low byte first: 0x26A5. Its low five bits are 5 for the day, the
    // next four 5 for the month, the remaining seven 19 for the year after 2000, which gives 5 May
    // 2019.
    file[t + 4] = static_cast<char>(0xA5); // 5 May 2019
    file[t + 5] = 0x26;
    // Computed after the version and the date are in place, over the first t + 5 bytes of the
    // file. A change to the pattern or to a trailer byte in that range has to be made above this
    // line; one made afterwards leaves a file the tool reports as damaged, which is how the
    // checksum row gets its bad file.
    const uint16_t crc =
        orsa::Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    // The checksum is stored low byte first, like the date. The cast to char drops the upper half
    // here, and the next line shifts that half down.
    file[t + 6] = static_cast<char>(crc);
    file[t + 7] = static_cast<char>(crc >> 8);
    return file;
}

// Opening for writing empties a file that is already there, so a case may reuse a name within the
// shared folder. A short write counts as failure. The file is closed when the function returns, so
// a program started afterwards finds the content complete.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A profile file as orsa-cli writes it, with the given version, speed and table.
QByteArray profileText(int version, const char *speed, const char *table) {
    // Speed and table are put in as raw JSON text, not as values, so a row can give a speed that
    // is no line speed or a table that falls. The version goes in first; the two-argument arg()
    // then fills both remaining places in one pass, so that a per cent sign in one text would not
    // be taken for a place. The address stays 3, and a case that needs another one replaces it in
    // the result.
    return QStringLiteral(
               "{\"format\": \"orsa-sensor-profile\", \"version\": %1, \"address\": 3,\n"
               " \"settings\": {\"speed\": %2, \"outMode\": 1, \"outInterval\": 5, \"filter\": 4,\n"
               " \"freqMax\": 1700, \"pullUp\": true}, \"table\": %3}\n")
        .arg(version)
        .arg(QLatin1String(speed), QLatin1String(table))
        .toUtf8();
}

// The values of a sensor state that a profile carries.
QJsonObject profileValues(const QJsonObject &state) {
    // Copies from the simulator's state just the keys a profile is responsible for. Address,
    // serial number, password and change log stay out, so two sensors that differ in those compare
    // equal once the same profile has been put into both. The names are the simulator's own, such
    // as "baud" and "filterTime", not those in the profile file.
    QJsonObject values;
    for (const char *key :
         {"baud", "outMode", "outInterval", "filterTime", "freqOutMax", "pullUp", "table", "tableRows"})
        values.insert(QLatin1String(key), state.value(QLatin1String(key)));
    // Inserting an undefined value into a QJsonObject leaves the key out. A key missing from both
    // states is therefore missing from both results and does not show as a difference, so a key
    // renamed in the simulator has to be renamed in the list above as well.
    return values;
}

// A file that cannot be opened and an empty file both give an empty array. A case that must tell
// them apart asks QFile::exists, as the ones do that expect no file to be made.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Makes the enum usable as a column of a data table: lostOutputFailsTheRun puts it in with
// addColumn and takes it out with QFETCH. The macro has to stand at global scope, outside the
// unnamed namespace above.
Q_DECLARE_METATYPE(CliStdout)

class CliTest : public QObject {
    Q_OBJECT

private:
    // The simulator of the running case. It is null until the case calls startSim and null again
    // after cleanup, so the helpers that ask it for its link may be called only in between. Cases
    // that need no sensor call RunCli directly and leave it null.
    std::unique_ptr<SimProcess> m_sim;
    // One folder for the whole run of the class, shared by all cases and all their data rows. What
    // a case leaves behind is still there for the next one, so a name that must not exist yet,
    // such as that of a pipe or a link, has to be unused or removed first.
    QTemporaryDir m_files;

    // Starts a fresh simulator, by default with one sensor at address 3 and 19200 baud. It returns
    // after the simulator's READY, so a command can follow at once. QVERIFY leaves just this
    // helper when the start fails: the failure is recorded, but control goes back to the calling
    // case.
    void startSim(const QStringList &args = {QStringLiteral("--sensor"), QStringLiteral("3:19200")}) {
        m_sim = std::make_unique<SimProcess>();
        QVERIFY(m_sim->start(args));
    }
    // In a folder of its own: a Form.ini there is the test's. At the protocol's own timing, for the
    // cases whose subject is how long a run waits.
    CliRun cliAtProtocolTime(const QStringList &args) {
        // The port comes first, then the case's own arguments, so a case can add further global
        // options before its command. The working directory is the shared folder, which is where
        // orsa-cli looks for Form.ini; relative file names in the arguments end up there too.
        return RunCli(QStringList{QStringLiteral("--port"), m_sim->link()} + args, {}, m_files.path());
    }
    // Briskly: orsa-cli's own fast exchange with the shortest pause, an option a service bench uses
    // too, ends each reply as soon as it is whole instead of after the line's quiet time. The
    // simulator keeps up, so a run reads and reports the same either way (fastExchangeReadsTheSame
    // proves it); a run that names the exchange itself is left as it is.
    CliRun cli(const QStringList &args) {
        // Decides by the words present, wherever they stand. This also makes the row "turnaround
        // without the fast exchange" possible: its arguments name --turnaround, so no --fast is
        // added in front, and the tool sees the incomplete pair it has to refuse.
        if (args.contains(QLatin1String("--fast")) || args.contains(QLatin1String("--turnaround")))
            return cliAtProtocolTime(args);
        // The options go in front because the command and its arguments come last in what the case
        // passes. A run with an empty argument list still has these global options, yet no
        // command, and that is what the row "no command" needs.
        return cliAtProtocolTime(
            QStringList{QStringLiteral("--fast"), QStringLiteral("--turnaround"), QStringLiteral("2")} +
            args);
    }
    // Runs a command with --json and returns the object it printed. The exit status is checked
    // here, so callers give the expected one and go straight to the fields. Output that is no JSON
    // object, such as the array printed for several ports, gives an empty object.
    QJsonObject cliJson(const QStringList &args, int expectedExit) {
        const CliRun run = cli(QStringList{QStringLiteral("--json")} + args);
        // QCOMPARE contains a plain return, which does not compile in a function that returns a
        // value; the lambda gives it a void function to leave. A mismatch marks the case as
        // failed, and the parsing below still takes place.
        [&] { QCOMPARE(run.exitCode, expectedExit); }();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // Whole path of a name in the shared folder. Messages that name a file as it was typed
    // therefore contain this path, and the expectations are built with the same helper.
    QString file(const QString &name) const { return m_files.filePath(name); }

private slots:
    // Qt Test calls the slot of this name after each case and each data row, also after a failed
    // or skipped one. Destroying the simulator here means that a fault, a refusal or a changed
    // password set by one row cannot reach the next.
    void cleanup() { m_sim.reset(); }

    // No simulator and no port: the help has to come without a sensor. The list holds the synopses
    // word for word, so a command whose arguments change must be changed here too. The second
    // argument of QVERIFY2 names the missing one in the report.
    void helpDocumentsEveryCommand() {
        const CliRun run = RunCli({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        for (const char *synopsis : {"ports",
                                     "search [--range A-B [--quick]]",
                                     "info",
                                     "live [--count N]",
                                     "set KEY=VALUE...",
                                     "calibrate empty|full|reset",
                                     "calibrate-manual empty|full HZ",
                                     "tare read FILE",
                                     "tare write FILE",
                                     "tare clear",
                                     "tare use on|off",
                                     "tare generate FILE",
                                     "profile save FILE",
                                     "profile apply FILE [--with-address [--force]]",
                                     "passport FILE.pdf",
                                     "log [--out FILE]",
                                     "firmware FILE.bin",
                                     "password change NEW",
                                     "password master-reset MASTER",
                                     "restart",
                                     "factory-reset",
                                     "analog VDD VMIN VMAX",
                                     "serial-number N",
                                     "delta N",
                                     "--port",
                                     "--speed",
                                     "--address",
                                     "--password",
                                     "--lang",
                                     "--json",
                                     "--verbose",
                                     "--fast",
                                     "--turnaround MS"})
            QVERIFY2(run.out.contains(QString::fromLatin1(synopsis)), synopsis);
    }

    // Bad usage and bad input: status 2, the reason, and nothing reaches the sensor.
    void badUsageSendsNothing_data() {
        // The first column is the command line after the port and the fast-exchange options, the
        // second a piece of the reason expected on standard error. Each row breaks one rule, so a
        // failing row points at the check that is gone. The rows hold no paths in the shared
        // folder, because none of these commands should get as far as a file of its own.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("no command") << QStringList{} << "команда не указана";
        QTest::newRow("unknown command") << QStringList{"bogus"} << "неизвестная команда bogus";
        QTest::newRow("unknown option") << QStringList{"--colour", "info"} << "colour";
        QTest::newRow("speed not a line speed") << QStringList{"--speed", "1200", "info"} << "--speed";
        QTest::newRow("language unknown") << QStringList{"--lang", "de", "info"} << "--lang";
        QTest::newRow("unknown setting")
            << QStringList{"set", "colour=red"} << "неизвестная настройка colour";
        QTest::newRow("setting out of range")
            << QStringList{"set", "filter=0"} << "неверное значение в filter=0";
        QTest::newRow("repeated setting") << QStringList{"set", "mode=1", "mode=2"} << "повторная";
        QTest::newRow("three-character password")
            << QStringList{"--password", "123", "set", "mode=1"} << kPwdLength;
        // Each of these letters takes two bytes in UTF-8. A check that counted characters would
        // see four and accept the password, although the four bytes a sensor password has cannot
        // hold it.
        QTest::newRow("four Cyrillic letters are eight bytes")
            << QStringList{"--password", "абвг", "calibrate", "reset"} << kPwdLength;
        // A range is written from low to high; 5-3 is told as an error and not searched as an
        // empty range or turned round.
        QTest::newRow("reversed range")
            << QStringList{"search", "--range", "5-3"} << "Указан неверный диапазон адресов";
        QTest::newRow("quick without a range")
            << QStringList{"search", "--quick"} << "--quick действует только при поиске по диапазону";
        // The analog output's rules, each named when it is broken.
        QTest::newRow("analog vdd 4499")
            << QStringList{"analog", "4499", "500", "3000"}
            << "Ошибка параметра (параметров): VDD должно быть от 4500 до 5500 мВ (дано 4499)";
        // Together with 4499 above, this is the value just outside the permitted 4500 to 5500 mV
        // on the other side, so a limit moved by one would show. The message repeats the number
        // given, and the expectation includes it.
        QTest::newRow("analog vdd 5501") << QStringList{"analog", "5501", "500", "3000"}
                                         << "VDD должно быть от 4500 до 5500 мВ (дано 5501)";
        // Equal values are refused too: the rule is VMIN strictly below VMAX. The same holds for
        // the next row, where VMAX equals VDD.
        QTest::newRow("analog vmin not below vmax") << QStringList{"analog", "5000", "3000", "3000"}
                                                    << "VMIN должно быть меньше VMAX (дано 3000 и 3000)";
        QTest::newRow("analog vmax not below vdd") << QStringList{"analog", "5000", "500", "5000"}
                                                   << "VMAX должно быть меньше VDD (дано 5000 и 5000)";
        // 1000 - 500 = 500 mV, clearly under the smallest span. The row below has 1499 - 500 =
        // 999, one millivolt short, and so fixes the limit at exactly 1000.
        QTest::newRow("analog span below 1000") << QStringList{"analog", "5000", "500", "1000"}
                                                << "VMAX - VMIN должно быть не меньше 1000 мВ (дано 500)";
        QTest::newRow("analog span 999") << QStringList{"analog", "5000", "500", "1499"}
                                         << "VMAX - VMIN должно быть не меньше 1000 мВ (дано 999)";
        QTest::newRow("analog not a number")
            << QStringList{"analog", "5000", "x", "4500"}
            << "Ошибка параметра (параметров): VDD, VMIN и VMAX - целые числа";
        QTest::newRow("passport not a PDF")
            << QStringList{"passport", "x.txt"} << "имя файла паспорта должно оканчиваться на .pdf: x.txt";
        QTest::newRow("new password of three")
            << QStringList{"password", "change", "123"} << "Пароль должен состоять из 4-х символов";
        QTest::newRow("master not digits")
            << QStringList{"password", "master-reset", "12a4"} << "Пароль содержит ошибочные символы";
        QTest::newRow("calibrate what")
            << QStringList{"calibrate", "middle"} << "укажите empty, full или reset";
        QTest::newRow("manual frequency not a number")
            << QStringList{"calibrate-manual", "full", "fast"} << "укажите empty или full";
        // The smallest pause allowed is 2 ms, the one the cli helper uses. If the floor were
        // raised in the tool, this text and the helper would have to follow, or the cases run
        // through the helper would end in a usage error.
        QTest::newRow("turnaround below the floor")
            << QStringList{"--fast", "--turnaround", "1", "info"} << "--turnaround должен быть 2..1000";
        QTest::newRow("turnaround not a number")
            << QStringList{"--fast", "--turnaround", "soon", "info"} << "--turnaround должен быть 2..1000";
        QTest::newRow("turnaround without the fast exchange")
            << QStringList{"--turnaround", "5", "info"} << "укажите и --fast";
        QTest::newRow("live count 0")
            << QStringList{"live", "--count", "0"} << "--count должен быть 1..1000000";
        // The number does not fit into 32 bits. It has to be refused as out of range, not cut down
        // to some smaller count that would be accepted.
        QTest::newRow("live count beyond the range")
            << QStringList{"live", "--count", "99999999999"} << "--count должен быть 1..1000000";
        QTest::newRow("tare unknown file type") << QStringList{"tare", "write", "table.doc"} << ".csv";
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
        // Taken modulo that range it would be written as serial number 0.
        QTest::newRow("serial number too big")
            << QStringList{"serial-number", "4294967296"} << "укажите число";
        // The system's part of the message is in English although the tool speaks Russian, because
        // RunCli sets the C formats along with the language.
        QTest::newRow("missing firmware file")
            << QStringList{"firmware", "/nonexistent/fw.bin"}
            << "Ошибка открытия файла: /nonexistent/fw.bin: No such file or directory";
    }
    void badUsageSendsNothing() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        startSim();
        // The simulator's answer is kept as text and compared as text at the end, not parsed. Any
        // difference in the sensor counts this way, including fields this test knows nothing
        // about. A command that had written something and put it back would still have left its
        // trace in the change log.
        const QString before = m_sim->control(QStringLiteral("state 3"));
        const CliRun run = cli(args);
        // Status 2 means the call itself was wrong, as opposed to 1 for a sensor or port that
        // failed. Scripts can tell by it whether a repeat makes sense, so the rows insist on it.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    void badFilesAreRefusedBeforeSending_data() {
        // The name decides how the file is read, the content is written under it, and the body
        // appends its path to the command. The expected text mostly begins at the bare file name,
        // which is enough for a substring search and leaves the folder's random path out of the
        // table.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("error");
        QTest::newRow("table volume falls")
            << "falls.csv" << QByteArray("100;10\n90;20\n") << QStringList{"tare", "write"}
            << "Тарировочная таблица содержит ошибки";
        QTest::newRow("table field not a number")
            << "text.csv" << QByteArray("100;ten\n") << QStringList{"tare", "write"}
            << "text.csv: строка 1: значение датчика «ten»";
        QTest::newRow("falling volume named by the file's line")
            << "line.csv" << QByteArray("Volume;Value\n\n100;10\n90;20\n") << QStringList{"tare", "write"}
            << "line.csv: строка 4: объём 90 не больше объёма строки выше (100)";
        QTest::newRow("empty table") << "empty.csv" << QByteArray("\n") << QStringList{"tare", "write"}
                                     << "в файле нет строк таблицы";
        // Volumes 0 to 1280 and values 100 to 228 both rise, so each row is good on its own. Just
        // the number of rows, one more than the 128 a sensor holds, can be the reason for the
        // refusal.
        QByteArray rows129;
        for (int i = 0; i < 129; ++i)
            rows129 += QByteArray::number(10 * i) + ';' + QByteArray::number(100 + i) + '\n';
        QTest::newRow("129 rows") << "long.csv" << rows129 << QStringList{"tare", "write"}
                                  << "в файле строк таблицы: 129, а датчик хранит не более 128";
        // Once written as their low 16 bits: 4464 and 4469.
        QTest::newRow("volumes above 65535")
            << "large.csv" << QByteArray("70000;60\n70005;90\n") << QStringList{"tare", "write"}
            << "large.csv: строка 1: объём 70000 больше 59999 л: такую строку датчик считает пустой";
        // Once written and reported as done, then dropped by the sensor as empty rows.
        QTest::newRow("volume 60000 marks an empty row")
            << "marker.csv" << QByteArray("0;30\n59999;60\n60000;90\n") << QStringList{"tare", "write"}
            << "Тарировочная таблица содержит ошибки: marker.csv: строка 3: объём 60000 больше 59999 л: "
               "такую строку датчик считает пустой";
        QTest::newRow("volume 65535 in a workbook's export layout")
            << "marker2.csv" << QByteArray("№;V;X\n1;0;30\n2;65535;60\n") << QStringList{"tare", "write"}
            << "marker2.csv: строка 3: объём 65535 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("profile table with a volume of 60000")
            << "marker.json" << profileText(1, "19200", "[[0,30],[60000,40]]")
            << QStringList{"profile", "apply"}
            << "«table», строка 2: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        // The terminal gets the cell's first 40 digits, not 900 KB of them.
        QTest::newRow("volume of 900 000 digits")
            << "huge.csv" << QByteArray(900000, '9') + ";10\n"
            << QStringList{"tare", "write"}
            << "huge.csv: строка 1: объём " + QString(40, u'9') + QChar(0x2026) +
                   " больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("value above 65535 under the export's heading")
            << "large-value.csv" << QByteArray("№;V;X\n1;10;65536\n") << QStringList{"tare", "write"}
            << "строка 2: значение датчика 65536 больше 65535";
        QTest::newRow("profile not JSON")
            << "p.json" << QByteArray("speed=19200\n") << QStringList{"profile", "apply"}
            << "Ошибка в файле профиля: p.json: не JSON";
        QTest::newRow("profile of a newer version")
            << "v2.json" << profileText(2, "19200", "[[0,30],[10,40]]") << QStringList{"profile", "apply"}
            << "v2.json: версия профиля 2";
        QTest::newRow("profile speed not a line speed")
            << "s.json" << profileText(1, "1200", "[]") << QStringList{"profile", "apply"}
            << "1200 не скорость линии";
        // The third pair has volume 5 after 10. Profile tables pass through the same rule of
        // rising volumes as table files, and the row is counted from 1 within the table.
        QTest::newRow("profile table falls")
            << "t.json" << profileText(1, "19200", "[[0,30],[10,40],[5,50]]")
            << QStringList{"profile", "apply"} << "строка 3: объём 5 не больше объёма строки выше (10)";
        // 65 blocks make an image long enough to send, so its length cannot be the reason for the
        // refusal.
        QByteArray corrupt = firmwareFile(65);
        // Flips one bit in the data after the checksum was computed. Position 100 lies in the
        // second block, far from the trailer, so version and date stay readable and the checksum
        // alone gives the damage away.
        corrupt[100] = static_cast<char>(corrupt[100] ^ 1);
        QTest::newRow("firmware checksum")
            << "bad.bin" << corrupt << QStringList{"firmware"} << "Файл прошивки поврежден";
        // 638 blocks of 64 bytes are 40832 bytes; this file has one block more. Its trailer and
        // checksum are right, so the length check has to catch it. The expected text holds the
        // whole path, because a firmware file is named as it was typed.
        QTest::newRow("firmware too long") << "long.bin" << firmwareFile(639) << QStringList{"firmware"}
                                           << "Ошибка открытия файла: " + file("long.bin") +
                                                  ": файл длиннее 638 блоков по 64 байта (40832 байт)";
        // It loads and shows its version, as the window does, but holds one data block too few to send.
        QTest::newRow("firmware of 64 blocks is too small to send")
            << "small.bin" << firmwareFile(64) << QStringList{"firmware"}
            << "Загружен файл v. 4.1.7 - 20190505\nФайл прошивки поврежден";
    }
    void badFilesAreRefusedBeforeSending() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, command);
        QFETCH(QString, error);
        startSim();
        QVERIFY(writeFile(file(name), content));
        const QString before = m_sim->control(QStringLiteral("state 3"));
        // The operator appends to the row's own copy of the command, so the path ends up as the
        // last argument, after words such as "tare" and "write".
        const CliRun run = cli(command << file(name));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        // Only a file that passed its checks up to the size may be announced as loaded. For the
        // other rows the announcement must be missing, otherwise the user would read a success and
        // a refusal of the same file.
        if (!error.startsWith(QStringLiteral("Загружен файл")))
            QVERIFY2(!run.err.contains(QStringLiteral("Загружен файл")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    // What is no regular file, or far too large for its kind, is refused by name at once: a device
    // is not read until the memory runs out, a pipe nobody writes to does not keep the command
    // waiting. A hang ends in the run's time limit and fails the exit status.
    void filesThatAreNoRegularFilesAreRefused_data() {
        // The kind tells the body what to create under the name; the expected error is put
        // together from the reader's prefix, the name and the reason. The reasons are kept in
        // constants because the different readers have to give the same ones.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name"); // of the file in the test's folder; empty: /dev/zero
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("error");
        const QString device = QStringLiteral("это не обычный файл (устройство)");
        const QString pipe = QStringLiteral("это не обычный файл (канал)");
        const QString folder = QStringLiteral("это папка, а не файл");
        const QString tooLarge = QStringLiteral("файл больше 1048576 байт");
        const QString openError = QStringLiteral("Ошибка открытия файла: ");
        // One entry per way a command reads a file. The loop below makes rows from it for a link
        // to a device, the device itself, a pipe and a folder, so a new reader gets them with one
        // line here. The suffix matters because the table reader chooses its format by the name.
        const struct {
            const char *row;
            QStringList command;
            const char *suffix;
            QString prefix;
        } readers[] = {
            // The firmware file is named as it was typed: here by its whole path ({dir}: its folder).
            {"firmware", {"firmware"}, ".bin", openError + "{dir}/"},
            {"profile apply", {"profile", "apply"}, ".json", QString()},
            {"tare write csv", {"tare", "write"}, ".csv", QString()},
            {"tare write xlsx", {"tare", "write"}, ".xlsx", QString()},
        };
        // The row names are formatted with printf's rules, so reader.row must stay a plain C
        // string. Suffix and kind make the file names differ between rows, as they must: the
        // folder is shared, and neither a link nor a pipe can be created over an existing name.
        for (const auto &reader : readers) {
            const QString suffix = QLatin1String(reader.suffix);
            QTest::addRow("%s: link to /dev/zero", reader.row)
                << "link to a device"
                << "zero" + suffix << reader.command << reader.prefix + "zero" + suffix + ": " + device;
            // A table's kind comes from its name, so /dev/zero itself is refused as no table file.
            if (reader.command.first() != u"tare")
                QTest::addRow("%s: /dev/zero", reader.row)
                    << "device" << QString() << reader.command << reader.prefix + "zero: " + device;
            QTest::addRow("%s: pipe without a writer", reader.row)
                << "pipe"
                << "pipe" + suffix << reader.command << reader.prefix + "pipe" + suffix + ": " + pipe;
            QTest::addRow("%s: folder", reader.row)
                << "folder"
                << "folder" + suffix << reader.command << reader.prefix + "folder" + suffix + ": " + folder;
        }
        // The size limit is tried on text files, where reading without a limit would mean taking
        // the whole content into memory before the first check. Spaces are enough as content,
        // since the size has to be noticed before anything is parsed.
        QTest::newRow("profile apply: too large")
            << "large"
            << "large.json" << QStringList{"profile", "apply"} << "large.json: " + tooLarge;
        QTest::newRow("tare write csv: too large")
            << "large"
            << "large.csv" << QStringList{"tare", "write"} << "large.csv: " + tooLarge;
    }
    void filesThatAreNoRegularFilesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, command);
        QFETCH(QString, error);
        startSim();
        // An empty name stands for the device itself. It exists already, so the chain below has no
        // branch for the kind "device" and creates nothing.
        const QString path = name.isEmpty() ? QStringLiteral("/dev/zero") : file(name);
        // The link is made, not the device: a reader that looked at the name alone would take
        // zero.csv for an ordinary table and read without end. The pipe has no writer, so opening
        // it for reading in the usual way would block. The large file has 1048577 bytes, one more
        // than the limit.
        if (kind == u"link to a device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == u"pipe")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"large")
            QVERIFY(writeFile(path, QByteArray((1 << 20) + 1, ' ')));
        const QString before = m_sim->control(QStringLiteral("state 3"));
        const CliRun run = cli(command << path);
        QCOMPARE(run.exitCode, 2);
        // Done after the path is known. For a file in the shared folder the placeholder becomes
        // that folder, for the device it becomes /dev, so one prefix serves both. The folder part
        // is not resolved through links, so a linked name is expected as it was typed.
        error.replace(QStringLiteral("{dir}"), QFileInfo(path).absolutePath());
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    // The ways a file once put a different table into the sensor than it holds, now read whole.
    void tareWriteTakesTheFileWhole_data() {
        // The content goes to the sensor through "tare write"; the expected table is compact JSON
        // of volume and value pairs, written exactly as QJsonDocument prints it, with no spaces.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // the sensor's table afterwards, as JSON
        QTest::newRow("the export saved as CSV by a spreadsheet")
            << QByteArray("№,\"Volume, L\",\"Sensor value\"\n1,0,30\n2,40,412\n3,80,803\n")
            << "[[0,30],[40,412],[80,803]]";
        // The blank line must not end the table. A reader that stopped there would store two rows
        // of four and still report success.
        QTest::newRow("a blank line in the middle")
            << QByteArray("0;30\r\n40;412\r\n\r\n80;803\r\n120;1197\r\n")
            << "[[0,30],[40,412],[80,803],[120,1197]]";
        // 59999 is the largest volume a row may have; from 60000 on the sensor takes it as empty.
        // The row also shows that a tab separates fields as a semicolon does.
        QTest::newRow("tab-separated with a heading")
            << QByteArray("Volume\tValue\n0\t30\n59999\t4095\n") << "[[0,30],[59999,4095]]";
    }
    void tareWriteTakesTheFileWhole() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        startSim();
        QVERIFY(writeFile(file(QStringLiteral("whole.csv")), content));
        const CliRun run =
            cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("whole.csv"))});
        QCOMPARE(run.exitCode, 0);
        // The table is read from the simulator's state and not through "tare read", so an error
        // made alike in writing and reading cannot cancel itself out. The row count is compared
        // separately, because the sensor keeps it as a value of its own.
        const QJsonArray table = m_sim->state(3).value(QStringLiteral("table")).toArray();
        QCOMPARE(QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact)), expected);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("tableRows")).toInt(), int(table.size()));
    }

    // A place the table cannot be saved to costs no transfer: the port is not even opened.
    void tareReadToAnUnwritablePathSendsNothing_data() {
        // Targets inside the shared folder: one whose parent is missing, one that is itself a
        // folder, one that may not be written. The body creates the last two before it runs the
        // tool.
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "missing/table.csv";
        QTest::newRow("a folder") << "folder.xls";
        QTest::newRow("read-only file") << "readonly.csv";
    }
    void tareReadToAnUnwritablePathSendsNothing() {
        QFETCH(QString, target);
        startSim();
        QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("folder.xls")));
        QVERIFY(writeFile(file(QStringLiteral("readonly.csv")), "0;30\r\n"));
        QVERIFY(QFile::setPermissions(file(QStringLiteral("readonly.csv")), QFileDevice::ReadOwner));
        // A process with the rights of root may write whatever the permission bits say. The
        // refusal cannot be provoked then, so the row is skipped instead of failing.
        if (QFileInfo(file(QStringLiteral("readonly.csv"))).isWritable())
            QSKIP("running with the rights to write a read-only file");
        // With --verbose the tool reports each request on the line as "Send(". Its absence from
        // standard error, checked below, is the proof that nothing went to the sensor; an
        // unchanged state would not do, since reading a table changes nothing anyway.
        const CliRun run =
            cli({QStringLiteral("--verbose"), QStringLiteral("tare"), QStringLiteral("read"), file(target)});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Ошибка работы с файлом: ") + file(target) +
                                  QStringLiteral(": ")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Send(")), qPrintable(run.err));
        // The refused target still has its earlier content. A tool that tried the path by opening
        // it for writing could have emptied it before finding out.
        QCOMPARE(readFile(file(QStringLiteral("readonly.csv"))), QByteArray("0;30\r\n"));
    }

    // A file is named by the path the user typed, and a folder that does not exist is named as the
    // reason; nothing is sent.
    void fileErrorsNameThePath_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("target"); // below the test's folder
        QTest::addColumn<QString>("message");
        // DIR stands for the shared folder and is replaced in the body for all its occurrences.
        // The expected message usually has it twice, once in the path as typed and once in the
        // folder named as missing.
        const QString fileError = QStringLiteral("Ошибка работы с файлом: ");
        const QString noFolder = QStringLiteral("папка DIR/нет не существует");
        QTest::newRow("tare read") << QStringList{"tare", "read"} << "нет/a.csv"
                                   << fileError + "DIR/нет/a.csv: " + noFolder;
        QTest::newRow("tare write") << QStringList{"tare", "write"} << "нет/a.csv"
                                    << fileError + "DIR/нет/a.csv: " + noFolder;
        QTest::newRow("profile save")
            << QStringList{"profile", "save"} << "нет/p.json" << fileError + "DIR/нет/p.json: " + noFolder;
        QTest::newRow("profile apply, missing folder")
            << QStringList{"profile", "apply"} << "нет/p.json"
            << "Ошибка в файле профиля: DIR/нет/p.json: " + noFolder;
        // The folder exists here and the file does not, so the reason is the system's and not the
        // tool's. The expectation stops at the colon and leaves that wording open.
        QTest::newRow("profile apply, missing file") << QStringList{"profile", "apply"} << "absent.json"
                                                     << "Ошибка в файле профиля: DIR/absent.json: ";
        QTest::newRow("log --out") << QStringList{"log", "--out"} << "нет/l.txt"
                                   << fileError + "DIR/нет/l.txt: " + noFolder;
        QTest::newRow("passport") << QStringList{"passport"} << "нет/p.pdf"
                                  << fileError + "DIR/нет/p.pdf: " + noFolder;
    }
    void fileErrorsNameThePath() {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        QFETCH(QString, message);
        startSim();
        message.replace(QStringLiteral("DIR"), m_files.path());
        // --verbose goes in front of the command, where global options stand, so that requests
        // would show up as "Send(" on standard error. The last check needs it: without the option
        // that text would be missing even if the tool had talked to the sensor.
        const CliRun run = cli(QStringList{QStringLiteral("--verbose")} + command << file(target));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Send(")), qPrintable(run.err));
    }

    // Without --lang the tool speaks the system's language, as the window does on its first start;
    // --lang wins over it.
    void languageFollowsTheSystem_data() {
        // The variables are what the run is to see of the system's language settings, the options
        // what its command line adds. The last column says which of two languages the one message
        // has to be in; a system that is not Russian gets English, German included.
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE; LANGUAGE and LC_ALL unset otherwise
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("russian");
        QTest::newRow("LC_ALL Russian") << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANG Russian") << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANG Ukrainian Russian") << QStringList{"LANG=ru_UA.UTF-8"} << QStringList{} << true;
        QTest::newRow("LC_ALL C") << QStringList{"LC_ALL=C.UTF-8"} << QStringList{} << false;
        QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << QStringList{} << false;
        QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{} << false;
        // LANGUAGE is a list in order of preference and is looked at before LC_ALL, even when that
        // one names the C locale. The next row has the same two languages the other way round,
        // with a Russian LANG, and has to come out English.
        QTest::newRow("LANGUAGE first Russian")
            << QStringList{"LANGUAGE=ru:en", "LC_ALL=C.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANGUAGE first English")
            << QStringList{"LANGUAGE=en:ru", "LANG=ru_RU.UTF-8"} << QStringList{} << false;
        QTest::newRow("--lang en over Russian")
            << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--lang", "en"} << false;
        QTest::newRow("--lang ru over English")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--lang", "ru"} << true;
    }
    void languageFollowsTheSystem() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, options);
        QFETCH(bool, russian);
        // A null value removes a variable in RunCli, so the four settings of the machine running
        // the test are cleared first. Without that a LANGUAGE set on a developer's desktop would
        // decide rows that speak about LANG. Naming these variables also keeps RunCli from adding
        // its own --lang ru, which would hide what is tested.
        QMap<QString, QString> environment{{QStringLiteral("LANGUAGE"), QString()},
                                           {QStringLiteral("LC_ALL"), QString()},
                                           {QStringLiteral("LC_MESSAGES"), QString()},
                                           {QStringLiteral("LANG"), QString()}};
        // The name is what stands before the first equals sign, the value all the rest:
        // "LANGUAGE=ru:en" gives LANGUAGE and "ru:en". The insertion replaces the null entry of
        // that name and leaves the others removed.
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        // A port that does not exist is the cheapest way to a message in either language: no
        // simulator has to be started, and the run ends at once with status 1. The options go in
        // front so that --lang applies as a global option.
        const CliRun run =
            RunCli(options + QStringList{QStringLiteral("--port"), QStringLiteral("/dev/orsa-no-such-port"),
                                         QStringLiteral("info")},
                   {}, m_files.path(), CliStdout::Read, environment);
        QCOMPARE(run.exitCode, 1);
        const QString expected = russian ? QStringLiteral("Порт /dev/orsa-no-such-port не существует")
                                         : QStringLiteral("Port /dev/orsa-no-such-port does not exist");
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    }

    // --help and the reasons for a bad command line speak the language of the run too: --lang, else
    // the system's. Each row names a text only that language has.
    void helpAndUsageFollowTheLanguage_data() {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE; the other language variables unset
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Fragments, all of which must be found. For --help they are taken from the beginning, the
        // option list and a command's description, so that a part left untranslated shows up.
        QTest::addColumn<QStringList>("expected"); // on standard output for --help, else on error
        const QStringList help{"--help"};
        const QStringList helpEn{"Usage: orsa-cli [options] COMMAND",
                                 "Options:", "Commands:", "  --port P          serial port",
                                 "      Restarts the sensor."};
        const QStringList helpRu{"Вызов: orsa-cli [options] COMMAND",
                                 "Параметры:", "Команды:", "  --port P          последовательный порт",
                                 "      Перезапускает датчик."};
        // The system speaks the opposite language in this row and the next, so the text can be
        // right just if --lang is heard before the help is printed.
        QTest::newRow("help, --lang en")
            << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--lang", "en", "--help"} << 0 << helpEn;
        QTest::newRow("help, --lang ru")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--lang", "ru", "--help"} << 0 << helpRu;
        QTest::newRow("help, English system") << QStringList{"LANG=en_US.UTF-8"} << help << 0 << helpEn;
        QTest::newRow("help, Russian system") << QStringList{"LANG=ru_RU.UTF-8"} << help << 0 << helpRu;
        // --help after a command prints the general help as well; the same fragments are expected
        // as for --help alone.
        QTest::newRow("command help, Russian system")
            << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"tare", "--help"} << 0 << helpRu;
        QTest::newRow("no command, English") << QStringList{"LANG=en_US.UTF-8"} << QStringList{} << 2
                                             << QStringList{"orsa-cli: no command", "Try 'orsa-cli --help'."};
        QTest::newRow("no command, Russian")
            << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{} << 2
            << QStringList{"orsa-cli: команда не указана", "Справка: orsa-cli --help"};
        QTest::newRow("unknown option, English")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--colour", "info"} << 2
            << QStringList{"orsa-cli: unknown option --colour"};
        QTest::newRow("unknown option, Russian")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--lang", "ru", "--colour", "info"} << 2
            << QStringList{"orsa-cli: неизвестный параметр --colour"};
        QTest::newRow("option without its value, English")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"--port"} << 2
            << QStringList{"orsa-cli: --port needs a value"};
        QTest::newRow("option without its value, Russian")
            << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"--port"} << 2
            << QStringList{"orsa-cli: у --port нет значения"};
        // The language is known by the time the bad speed is found. The row further down has
        // --lang after the fault and expects Russian all the same: the whole command line has to
        // be searched for the language before the first fault is told.
        QTest::newRow("--lang before its fault is told in the language given")
            << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--lang", "en", "--speed", "1200", "info"}
            << 2 << QStringList{"orsa-cli: --speed must be 9600, 19200, 38400, 57600 or 115200"};
        // A language that is not known cannot decide how its own refusal is worded, so the
        // system's language does. The two rows differ just in LANG.
        QTest::newRow("unknown --lang, English system")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"--lang", "de", "info"} << 2
            << QStringList{"orsa-cli: --lang must be ru or en"};
        QTest::newRow("unknown --lang, Russian system")
            << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"--lang", "de", "info"} << 2
            << QStringList{"orsa-cli: --lang должен быть ru или en"};
        QTest::newRow("--lang after the fault, Russian")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--speed", "1200", "--lang", "ru", "info"} << 2
            << QStringList{"orsa-cli: --speed должен быть 9600, 19200, 38400, 57600 или 115200"};
        QTest::newRow("a command's bad arguments, English")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"calibrate", "middle"} << 2
            << QStringList{"orsa-cli: give empty, full or reset",
                           "usage: orsa-cli [options] calibrate empty|full|reset"};
        QTest::newRow("a command's bad arguments, Russian")
            << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"calibrate", "middle"} << 2
            << QStringList{"orsa-cli: укажите empty, full или reset",
                           "вызов: orsa-cli [options] calibrate empty|full|reset"};
        // The file name and the probe are given and the shape is not, so the command's own parser
        // speaks and not the general one. Its messages have to follow the language too.
        QTest::newRow("tare generate, English")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"tare", "generate", "t.csv", "--probe", "300"}
            << 2 << QStringList{"orsa-cli: --shape is missing: rectangular, vertical or horizontal"};
    }
    void helpAndUsageFollowTheLanguage() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        // The same clearing of the four language variables as in languageFollowsTheSystem: each
        // one the row does not set is removed, so neither the machine's settings nor RunCli's
        // default --lang can take part.
        QMap<QString, QString> environment{{QStringLiteral("LANGUAGE"), QString()},
                                           {QStringLiteral("LC_ALL"), QString()},
                                           {QStringLiteral("LC_MESSAGES"), QString()},
                                           {QStringLiteral("LANG"), QString()}};
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        const CliRun run = RunCli(args, {}, m_files.path(), CliStdout::Read, environment);
        QCOMPARE(run.exitCode, exitCode);
        // Help is a result and goes to standard output with status 0; the reason for a bad call
        // goes to standard error. Looking into the stream that belongs to the status also checks
        // that the text went to the right one.
        const QString &shown = exitCode == 0 ? run.out : run.err;
        for (const QString &text : expected)
            QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral(" in:\n") + shown));
    }

    // The help documents the same options and commands in both languages: only the explanations
    // are translated.
    void helpListsTheSameInBothLanguages() {
        // Reduces a help text to what must not depend on the language: the options with the names
        // of their values, and the synopses of the commands. Explanations are indented further
        // than two spaces or stand after an option, and both are dropped.
        const auto skeleton = [](const QString &help) {
            QStringList lines;
            // Two spaces, the option, at most one word for its value, then at least two spaces
            // before the explanation. From "  --port P          serial port" it takes "--port P".
            // The two spaces after it are what separates a value's name from the first word of the
            // explanation.
            static const QRegularExpression option(QStringLiteral("^  (--[a-z-]+(?: \\S+)?)\\s{2,}"));
            for (const QString &line : help.split(QLatin1Char('\n'))) {
                // An option line begins with two spaces too, so it has to be tried first; taken as
                // a synopsis it would bring its translated explanation along and the two lists
                // would differ.
                if (const QRegularExpressionMatch m = option.match(line); m.hasMatch())
                    lines << m.captured(1);
                else if (line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("   ")))
                    lines << line; // a command's synopsis
            }
            return lines;
        };
        const CliRun english =
            RunCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")});
        const CliRun russian =
            RunCli({QStringLiteral("--lang"), QStringLiteral("ru"), QStringLiteral("--help")});
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(russian.exitCode, 0);
        // Guards the comparison below: if --lang were ignored, both texts would be the same and
        // their skeletons would agree without proving anything. The size check after it does the
        // same for a pattern that matches nothing in either text.
        QVERIFY(english.out != russian.out);
        // Every global option and every command's synopsis.
        QVERIFY(skeleton(english.out).size() > 20);
        QCOMPARE(skeleton(russian.out), skeleton(english.out));
    }

    // Qt's own warnings reach the terminal only with --verbose; the tool's messages always do.
    void qtWarningsOnlyWhenVerbose_data() {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("quiet") << false;
        QTest::newRow("--verbose") << true;
    }
    void qtWarningsOnlyWhenVerbose() {
        QFETCH(bool, verbose);
        // The missing port ends the run early with a message of the tool's own. That message is
        // expected in both rows, so the quiet one shows that Qt's warnings are held back without
        // the tool falling silent as well. The passport command is used because it needs Qt Gui.
        QStringList args{QStringLiteral("--port"), QStringLiteral("/dev/orsa-no-such-port"),
                         QStringLiteral("passport"), file(QStringLiteral("quiet.pdf"))};
        if (verbose)
            args.prepend(QStringLiteral("--verbose"));
        // Without XDG_RUNTIME_DIR, Qt Gui warns as it starts.
        const CliRun run = RunCli(args, {}, m_files.path(), CliStdout::Read,
                                  {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Порт /dev/orsa-no-such-port не существует")),
                 qPrintable(run.err));
        // Compared with the flag itself, so one line covers both rows: the warning has to be there
        // with --verbose and missing without it.
        QCOMPARE(run.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), verbose);
    }

    // A row count no sensor can hold comes from a damaged reply: no file, no success.
    void tareReadOfAnImpossibleRowCount() {
        startSim();
        QVERIFY(writeFile(file(QStringLiteral("in.csv")), "0;30\n10;40\n"));
        QCOMPARE(
            cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("in.csv"))}).exitCode,
            0);
        // The simulator now claims 200 rows while holding two. A sensor has room for 128, so the
        // tool has to doubt the count and neither ask for rows that do not exist nor store what it
        // would get for them.
        m_sim->control(QStringLiteral("set 3 tablerows 200"));
        const CliRun run =
            cli({QStringLiteral("tare"), QStringLiteral("read"), file(QStringLiteral("out.csv"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(
                     QStringLiteral("Ошибка в полученных данных: датчик сообщает о таблице из 200 строк")),
                 qPrintable(run.err));
        // The success message must be missing and no file may appear. A run that reported the
        // damage but still left a table behind would let a later "tare write" put it into a
        // sensor.
        QVERIFY(!run.err.contains(QStringLiteral("Загрузка тарировочной таблицы - OK!")));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(file(QStringLiteral("out.csv"))));
    }

    void noSensorAnswers_data() {
        // The simulator has one sensor at address 3 and 19200 baud. The first two rows ask for an
        // address nobody has, the third uses a speed at which the sensor does not understand the
        // request; to the tool all three look the same.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("info") << QStringList{"--address", "9", "info"};
        QTest::newRow("set") << QStringList{"--address", "9", "set", "mode=1"};
        QTest::newRow("other speed") << QStringList{"--speed", "9600", "log"};
    }
    void noSensorAnswers() {
        QFETCH(QStringList, args);
        startSim();
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Датчик не ответил")), qPrintable(run.err));
    }

    // Replies that came damaged are not silence, and a damaged reply to the password check does not
    // make the password wrong: each failure is told as what it was.
    void faultyRepliesAreToldFromSilence_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notText");
        // Each text is the other's counterpart: a row expects one and forbids the other, so a tool
        // that printed both to be on the safe side would fail.
        const QString faulty = QStringLiteral("Датчик ответил, но ответ пришёл с ошибкой");
        const QString silent = QStringLiteral("Датчик не ответил");
        const QString noneFaulty = QStringLiteral("Датчики не найдены: ответы приходили, но с ошибками");
        QTest::newRow("info, stale bytes before every reply")
            << QStringList{"info"} << "fault stale" << faulty << silent;
        QTest::newRow("info, every checksum wrong")
            << QStringList{"info"} << "fault badcrc" << faulty << silent;
        QTest::newRow("info, silence") << QStringList{"info"} << "fault silence" << silent << faulty;
        // Nothing is forbidden here, because the expected message begins with the words of the
        // plain "not found". The row below goes the other way: the short text is contained in the
        // long one, so just the forbidden long one tells silence from damaged replies.
        QTest::newRow("search, stale bytes before every reply")
            << QStringList{"search"} << "fault stale" << noneFaulty << QString();
        QTest::newRow("search, silence") << QStringList{"search"} << "fault silence"
                                         << "Датчики не найдены" << noneFaulty;
        // The fault is limited to the command 0xAA, the password check, so that everything before
        // it works. The check's result is unknown then, and the tool must not call the password
        // wrong.
        QTest::newRow("set, damaged reply to the password check")
            << QStringList{"set", "mode=2"} << "fault badcrc cmd=0xAA"
            << "Ответ на проверку пароля пришёл с ошибкой, пароль не проверен"
            << "Неверный пароль для изменения настроек";
    }
    void faultyRepliesAreToldFromSilence() {
        QFETCH(QStringList, args);
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(QString, notText);
        startSim();
        // The simulator confirms a control line with OK. Without this check a mistyped fault would
        // leave the line healthy, and the failure would be looked for in the tool.
        QCOMPARE(m_sim->control(fault), QStringLiteral("OK"));
        const int mode = m_sim->state(3).value(QStringLiteral("outMode")).toInt();
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(text), qPrintable(run.err));
        if (!notText.isEmpty())
            QVERIFY2(!run.err.contains(notText), qPrintable(run.err));
        // The fault is taken away before the state is read for the last comparison. The mode has
        // to be the one from the start: a password that could not be checked must not lead to a
        // write.
        QCOMPARE(m_sim->control(QStringLiteral("fault off")), QStringLiteral("OK"));
        QCOMPARE(m_sim->state(3).value(QStringLiteral("outMode")).toInt(), mode);
    }

    // A write that the sensor refuses part-way tells what it had already written: the sensor may now
    // run at another speed.
    void partialWriteTellsWhatWasWritten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("written");
        // Each row sets up a command that writes several values and a refusal that hits one after
        // the first. What is listed behind this text must be exactly the writes before the refused
        // one, with the old and the new value of each.
        const QString stopped = QStringLiteral("Запись прервана; в датчик уже записано: ");
        QTest::newRow("set: speed written, interval refused")
            << QStringList{"set", "speed=38400", "interval=5"} << "refuse 0x13 1"
            << stopped + "Скорость линии: 19200 → 38400";
        // The address and the speed change the way the sensor is reached, so the tool has to
        // follow both before it can send the mode that is refused. The old values are named
        // because a user who does not know the new ones would no longer find the sensor.
        QTest::newRow("set: address and speed written, mode refused")
            << QStringList{"--address", "3", "set", "address=7", "speed=38400", "mode=2"} << "refuse 0x17 1"
            << stopped + "Адрес: 3 → 7; Скорость линии: 19200 → 38400";
        // The name is a placeholder: the data function gives the bare name, and the body puts the
        // path of the file it has written in its place. The profile's interval is 5 and its speed
        // 38400, as the expected text says.
        QTest::newRow("profile: speed and interval written, filter refused")
            << QStringList{"profile", "apply", "profile.json"} << "refuse 0x92 1"
            << stopped + "Скорость линии: 19200 → 38400; Интервал выдачи, с: 1 → 5";
    }
    void partialWriteTellsWhatWasWritten() {
        QFETCH(QStringList, args);
        QFETCH(QString, refuse);
        QFETCH(QString, written);
        startSim();
        QVERIFY(writeFile(file(QStringLiteral("profile.json")), profileText(1, "38400", "[[0,30],[10,40]]")));
        QCOMPARE(m_sim->control(refuse), QStringLiteral("OK"));
        if (args.contains(QStringLiteral("profile.json")))
            args.last() = file(QStringLiteral("profile.json"));
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        // The line break belongs to what is looked for. It proves that the list ends with the last
        // write that was done and that the refused value is not named behind it.
        QVERIFY2(run.err.contains(written + QLatin1Char('\n')), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Параметры сохранены")), qPrintable(run.err));
    }

    // Nothing written before the refusal: nothing to tell beyond the refusal.
    void refusedFirstWriteTellsNoWrites() {
        startSim();
        // 0xB1 is refused here, and with it the speed, the first of the two values in this
        // command. Nothing has been written by then, so the sentence about earlier writes must not
        // appear, not even with an empty list.
        QCOMPARE(m_sim->control(QStringLiteral("refuse 0xB1 1")), QStringLiteral("OK"));
        const CliRun run =
            cli({QStringLiteral("set"), QStringLiteral("speed=38400"), QStringLiteral("interval=5")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(!run.err.contains(QStringLiteral("уже записано")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("датчик отклонил команду")), qPrintable(run.err));
    }

    // A save to a full disk names the file and gives the system's reason, not "canceled by application".
    void saveToAFullDeviceNamesFileAndReason_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("change log") << QStringList{"log", "--out"};
        QTest::newRow("profile") << QStringList{"profile", "save"};
    }
    void saveToAFullDeviceNamesFileAndReason() {
        QFETCH(QStringList, command);
        startSim();
        // The device accepts being opened and fails on writing for lack of space, so the error
        // comes late, when data is stored. That it is a character device is checked before the run
        // and again after it: a save that replaces its target with a finished temporary file would
        // have put a regular file in the device's place.
        const QString device = orsa::testing::FullDevice(m_files.path());
        QVERIFY(orsa::testing::IsCharDevice(device));
        const CliRun run = cli(command << device);
        QCOMPARE(run.exitCode, 2);
        // Named as typed: here by its whole path.
        QVERIFY2(run.err.contains(
                     QStringLiteral("Ошибка работы с файлом: %1: No space left on device").arg(device)),
                 qPrintable(run.err));
        QVERIFY(orsa::testing::IsCharDevice(device));
    }

    // Three sources of text in one case: a failure on the line, the description of a log record,
    // and the refusal of a file. The record is the same one the log case expects in Russian.
    void englishMessages() {
        startSim();
        CliRun run = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--address"),
                          QStringLiteral("9"), QStringLiteral("info")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The sensor did not respond")), qPrintable(run.err));
        run = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("log")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("  1F2E3D4C  Empty tank calibration\n")),
                 qPrintable(run.out));
        // The name differs from that of the pipe in filesThatAreNoRegularFilesAreRefused. The
        // folder is shared, and mkfifo fails on a name that exists.
        const QString pipe = file(QStringLiteral("pipe-en.bin"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        run = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("firmware"), pipe});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("pipe-en.bin: not a regular file (a pipe)")),
                 qPrintable(run.err));
    }

    // --lang en: the texts orsa-cli and the serial link give of their own are English too.
    void englishThroughout() {
        startSim();
        const QStringList en{QStringLiteral("--lang"), QStringLiteral("en")};
        // The runs follow one another on one sensor and cover a success message, the live text, a
        // usage error and a file error. The list in front is what makes them English; RunCli adds
        // no language of its own when --lang is given.
        CliRun run = cli(en + QStringList{QStringLiteral("calibrate-manual"), QStringLiteral("full"),
                                          QStringLiteral("70000")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Manual calibration - OK!")), qPrintable(run.err));
        m_sim->control(QStringLiteral("set 3 temperature -10"));
        run = cli(en + QStringList{QStringLiteral("--verbose"), QStringLiteral("live")});
        QCOMPARE(run.exitCode, 0);
        // The letter behind the degree sign is the Latin C. The Russian text has the Cyrillic
        // letter that looks the same, as the live case expects, so the two cannot be swapped by
        // eye.
        QVERIFY2(run.out.contains(QStringLiteral("Temperature : -10\u00B0C\n")),
                 qPrintable(run.out)); // Latin C
        QVERIFY2(run.err.contains(QStringLiteral("Connecting to ")), qPrintable(run.err));
        // A search for the script and not for certain words, so a message forgotten in translation
        // is found wherever it comes from. --verbose was given to bring the port log into standard
        // error as well.
        QVERIFY2(!run.err.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))), qPrintable(run.err));
        run = cli(en + QStringList{QStringLiteral("--password"), QStringLiteral("12"), QStringLiteral("tare"),
                                   QStringLiteral("clear")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("The password must be 4 characters long")),
                 qPrintable(run.err));
        QVERIFY(writeFile(file(QStringLiteral("bad.csv")), "0;30\n10;x\n"));
        run = cli(en + QStringList{QStringLiteral("tare"), QStringLiteral("write"),
                                   file(QStringLiteral("bad.csv"))});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(
            run.err.contains(QStringLiteral("bad.csv: row 2: the sensor value “x” is not a whole number")),
            qPrintable(run.err));
    }

    // A command that fails gives no results: calibState, calibError of a refused calibration are not
    // the sensor's state.
    void failedCommandPrintsNoResults_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("calibrate") << QStringList{"calibrate", "empty"};
        QTest::newRow("calibrate-manual") << QStringList{"calibrate-manual", "full", "70000"};
        QTest::newRow("tare write") << QStringList{"tare", "write", "in.csv"};
    }
    void failedCommandPrintsNoResults() {
        QFETCH(QStringList, args);
        // The sensor has a password other than the one the tool uses by default, so each command
        // here fails at the password check, before anything is written. The commands are those
        // that print what the sensor holds after a success.
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        QVERIFY(writeFile(file(QStringLiteral("in.csv")), "0;30\n10;40\n"));
        if (args.last() == QLatin1String("in.csv"))
            args.last() = file(QStringLiteral("in.csv"));
        CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(kPwdErr), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        const QJsonObject object = cliJson(args, 1);
        // QJsonObject gives its keys in alphabetical order, so the list has to be written that
        // way. An exact comparison is needed: it also catches a result field nobody thought of.
        QCOMPARE(object.keys(), (QStringList{"command", "exit", "messages"}));
    }

    // A load that fails part-way gives no result: the file an earlier run saved stays as it was, byte
    // for byte, standard output stays empty and nothing says the result was saved; in JSON the object
    // holds nothing but the failure. The command first runs whole, to leave the old file and to count
    // its requests; then the port is lost at its last request, or the sensor stops answering the
    // command that reads the bulk of the result.
    void aFailedLoadLeavesTheOldResult_data() {
        QTest::addColumn<QStringList>("args"); // FILE stands for the result file
        QTest::addColumn<QString>("target");   // the result file's name; empty: standard output only
        QTest::addColumn<QString>("success");  // a message the failed run must not give
        QTest::addColumn<QString>("silenced"); // the request left unanswered; empty: the port is lost
        QTest::addColumn<bool>("table");       // whether the sensor holds a tare table of 5 blocks
        // One entry per command that loads something: the file it leaves, the message of its
        // success, and the request that carries the bulk of its data. Info and the plain log have
        // no file, so an empty target means that standard output is the whole result.
        const struct {
            const char *name;
            QStringList args;
            const char *target;
            const char *success;
            const char *bulk;
            bool table;
        } commands[] = {
            {"log --out", {"log", "--out", "FILE"}, "old-log.txt", "Журнал сохранен", "0x9A", false},
            {"log", {"log"}, "", "Загрузка журнала завершена", "0x9A", false},
            {"tare read",
             {"tare", "read", "FILE"},
             "old-table.csv",
             "Загрузка тарировочной таблицы - OK!",
             "0x91",
             true},
            {"profile save",
             {"profile", "save", "FILE"},
             "old-tank.json",
             "Профиль датчика сохранен",
             "0x91",
             true},
            {"passport", {"passport", "FILE"}, "old-tank.pdf", "Паспорт сохранен в PDF", "0x9A", true},
            {"info", {"info"}, "", "", "0xB3", false},
        };
        for (const auto &command : commands) {
            // Two rows per command. The null string stands for the lost port, the number for a
            // sensor that goes silent at one kind of request; the body tells the two apart by
            // whether the text is empty.
            for (const QString &silenced : {QString(), QString::fromLatin1(command.bulk)})
                QTest::addRow("%s, %s", command.name,
                              silenced.isEmpty() ? "port lost at the last request" : "sensor silent")
                    << command.args << QString::fromLatin1(command.target)
                    << QString::fromUtf8(command.success) << silenced << command.table;
        }
    }
    void aFailedLoadLeavesTheOldResult() {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QFETCH(QString, success);
        QFETCH(QString, silenced);
        QFETCH(bool, table);
        startSim();
        if (table) {
            // Twenty rows make the five blocks of the column's description, so reading the table
            // takes several requests and a failure can fall in the middle. Volumes 0 to 190 and
            // values 100 to 1050 both rise, as a table must.
            QByteArray rows;
            for (int row = 0; row < 20; ++row)
                rows += QByteArray::number(row * 10) + ';' + QByteArray::number(100 + row * 50) + '\n';
            QVERIFY(writeFile(file(QStringLiteral("in.csv")), rows));
            QCOMPARE(cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("in.csv"))})
                         .exitCode,
                     0);
        }
        // For commands without a file the list holds no FILE and nothing is replaced. The call
        // looks inside each argument, so the placeholder must not be part of another word in the
        // list.
        args.replaceInStrings(QStringLiteral("FILE"), file(target));

        // The whole run has two uses: it leaves the result that the failed runs must not touch,
        // and its port log tells how many requests the command takes. It goes through the same
        // helper as the failing runs, so the requests are made in the same way.
        const CliRun whole = cli(QStringList{QStringLiteral("--verbose")} + args);
        QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
        const QByteArray old = target.isEmpty() ? QByteArray() : readFile(file(target));
        QVERIFY(target.isEmpty() || !old.isEmpty());
        const int requests = int(whole.err.count(QStringLiteral("Send(")));
        // A load of one or two requests would leave no room between the beginning and the last
        // request, and the fault would not strike part-way. The check also fails if the port log
        // changes its wording and nothing is counted.
        QVERIFY(requests > 2);
        // Either the port disappears after all requests but one have been served, or one command
        // stays unanswered. With 12 requests the drop comes after 11: the sensor has given nearly
        // everything, and the result must still not be written.
        const auto injectFault = [&] {
            if (silenced.isEmpty())
                return m_sim->control(QStringLiteral("fault drop after=%1").arg(requests - 1)) ==
                       QLatin1String("OK");
            return m_sim->control(QStringLiteral("refuse %1 silent").arg(silenced)) == QLatin1String("OK");
        };
        // A lost port has to be brought back before the second run can open it. In the other kind
        // of row the port was there all the time, so there is nothing to do.
        const auto restore = [&] {
            return silenced.isEmpty() ? m_sim->control(QStringLiteral("restore")) == QLatin1String("OK")
                                      : true;
        };

        QVERIFY(injectFault());
        const CliRun failed = cli(args);
        QCOMPARE(failed.exitCode, 1);
        QCOMPARE(failed.out, QString());
        QVERIFY2(success.isEmpty() || !failed.err.contains(success), qPrintable(failed.err));
        // QFile is not asked whether the file exists; the content alone is compared, and that
        // covers a file deleted, cut short or replaced by a partial result.
        if (!target.isEmpty())
            QVERIFY(readFile(file(target)) == old);

        QVERIFY(restore());
        // The fault is set anew for the JSON run: the drop counts requests from the time it is
        // set, and the first failed run has used it up.
        QVERIFY(injectFault());
        const QJsonObject object = cliJson(args, 1);
        QCOMPARE(object.keys(), (QStringList{"command", "exit", "messages"}));
        // In the messages the tool gives as JSON, a failed run may have none of kind 0. The report
        // shows the text of the message found, so the reader sees at once what claimed too much.
        for (const auto &message : object.value(QStringLiteral("messages")).toArray())
            QVERIFY2(message.toObject().value(QStringLiteral("kind")).toInt() != 0,
                     qPrintable(message.toObject().value(QStringLiteral("text")).toString()));
        if (!target.isEmpty())
            QVERIFY(readFile(file(target)) == old);
    }

    // Output that could not be written fails the run, and standard error says why; a command that
    // had nothing to print is not hurt.
    void lostOutputFailsTheRun_data() {
        // The output column chooses what standard output is connected to; the reason is the
        // system's text for the write error that follows from it. The commands cover text and
        // JSON, with and without a sensor.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CliStdout>("output");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("No space left on device");
        QTest::newRow("help") << QStringList{"--help"} << CliStdout::DiskFull << full;
        QTest::newRow("version") << QStringList{"--version"} << CliStdout::DiskFull << full;
        QTest::newRow("ports") << QStringList{"ports"} << CliStdout::DiskFull << full;
        QTest::newRow("search") << QStringList{"search"} << CliStdout::DiskFull << full;
        QTest::newRow("info") << QStringList{"info"} << CliStdout::DiskFull << full;
        QTest::newRow("info --json") << QStringList{"--json", "info"} << CliStdout::DiskFull << full;
        QTest::newRow("live") << QStringList{"live"} << CliStdout::DiskFull << full;
        QTest::newRow("log") << QStringList{"log"} << CliStdout::DiskFull << full;
        QTest::newRow("log --json") << QStringList{"--json", "log"} << CliStdout::DiskFull << full;
        QTest::newRow("tare generate")
            << QStringList{"tare", "generate", "generated.csv", "--shape", "vertical", "--diameter",
                           "500",  "--height", "900",           "--probe", "800"}
            << CliStdout::DiskFull << full;
        // The run fails twice here, by its arguments and by its output. The body expects the first
        // to decide the status, while the lost output is still told.
        QTest::newRow("usage error --json")
            << QStringList{"--json", "set", "filter=99"} << CliStdout::DiskFull << full;
        QTest::newRow("info, output closed")
            << QStringList{"info"} << CliStdout::Closed << QStringLiteral("Bad file descriptor");
        QTest::newRow("log --json, output closed")
            << QStringList{"--json", "log"} << CliStdout::Closed << QStringLiteral("Bad file descriptor");
    }
    void lostOutputFailsTheRun() {
        QFETCH(QStringList, args);
        QFETCH(CliStdout, output);
        QFETCH(QString, reason);
        startSim();
        // The file a generated table goes to is not the lost output: it lies in the shared folder
        // and can be written. What is lost is what the command prints about it.
        args.replaceInStrings(QStringLiteral("generated.csv"), file(QStringLiteral("generated.csv")));
        // Calls RunCli directly because the helpers give no choice of the output. The runs are
        // therefore at the protocol's own timing, which makes no difference to what is checked.
        const CliRun run =
            RunCli(QStringList{QStringLiteral("--port"), m_sim->link()} + args, {}, m_files.path(), output);
        // The data tag is compared as a QByteArray: a comparison of two char pointers would
        // compare addresses and not the text.
        QCOMPARE(run.exitCode, QTest::currentDataTag() == QByteArray("usage error --json") ? 2 : 1);
        QVERIFY2(
            run.err.contains(QStringLiteral("orsa-cli: не удалось записать в стандартный вывод: ") + reason),
            qPrintable(run.err));
        // Once is enough: a tool that tried each line again would repeat the complaint for each of
        // them.
        QCOMPARE(run.err.count(QStringLiteral("стандартный вывод")), 1);
        const CliRun english = RunCli(QStringList{QStringLiteral("--lang"), QStringLiteral("en"),
                                                  QStringLiteral("--port"), m_sim->link()} +
                                          args,
                                      {}, m_files.path(), output);
        QVERIFY2(
            english.err.contains(QStringLiteral("orsa-cli: could not write to standard output: ") + reason),
            qPrintable(english.err));
    }

    // A command without results on standard output is not failed by an output it never uses.
    void aFullOutputUnusedIsNoFault() {
        startSim();
        // The log goes to a file and the confirmation to standard error, so nothing is left for
        // the full standard output. Status 0 shows that the tool judges what it had to write, not
        // the state of the descriptor.
        const CliRun run = RunCli({QStringLiteral("--port"), m_sim->link(), QStringLiteral("log"),
                                   QStringLiteral("--out"), file(QStringLiteral("log.txt"))},
                                  {}, m_files.path(), CliStdout::DiskFull);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Журнал сохранен")));
    }

    // Readings nobody can read are not taken: live stops at the first sample it could not print.
    void liveStopsWhenItsOutputIsLost() {
        startSim();
        // Three samples are asked for so that stopping early can be seen: one request to identify
        // the sensor and two per sample would make seven in all. Three requests mean the run ended
        // with the first sample. --verbose makes them countable.
        const CliRun run = RunCli({QStringLiteral("--port"), m_sim->link(), QStringLiteral("--verbose"),
                                   QStringLiteral("live"), QStringLiteral("--count"), QStringLiteral("3")},
                                  {}, m_files.path(), CliStdout::DiskFull);
        QCOMPARE(run.exitCode, 1);
        // The sensor identified, then one sample: live data and the raw frequency.
        QCOMPARE(run.err.count(QStringLiteral("Send(")), 3);
    }

    // Two sensors on one bus: the first set up for a tank, its profile put into the second.
    void profileRoundTripBetweenTwoSensors() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--sensor"),
                  QStringLiteral("5:19200")});
        const QStringList at3{QStringLiteral("--address"), QStringLiteral("3")};
        const QStringList at5{QStringLiteral("--address"), QStringLiteral("5")};
        // Five settings unlike the ones a fresh simulator has, so that each of them must travel
        // through the profile to arrive in the second sensor. A value left at its default would be
        // equal in both without having been carried over.
        QCOMPARE(
            cli(at3 + QStringList{"set", "mode=2", "interval=7", "filter=9", "freqmax=1500", "pullup=on"})
                .exitCode,
            0);
        QVERIFY(writeFile(file(QStringLiteral("tank.csv")), "0;40\n50;700\n120;1500\n200;2300\n260;3100\n"));
        QCOMPARE(cli(at3 + QStringList{"tare", "write", file(QStringLiteral("tank.csv"))}).exitCode, 0);

        CliRun run = cli(at3 + QStringList{"profile", "save", file(QStringLiteral("tank.json"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Профиль датчика сохранен")));
        // Taken before the profile is applied, for the check that the change was entered in the
        // second sensor's log as well. Reading the profile from the first sensor has no part in
        // it.
        const int changesBefore = changeCount(m_sim->state(5));
        run = cli(at5 + QStringList{"profile", "apply", file(QStringLiteral("tank.json"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Режим выдачи: не выдавать данные → символьный")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Тарировочная таблица, строк: 0 → 5")), qPrintable(run.out));
        // The same settings and the same table in both, while the next line shows that the address
        // stayed 5. Taking over the address as well would have put two sensors at one address of
        // the bus.
        QCOMPARE(profileValues(m_sim->state(5)), profileValues(m_sim->state(3)));
        QCOMPARE(m_sim->state(5).value(QStringLiteral("address")).toInt(), 5);
        QVERIFY(changeCount(m_sim->state(5)) > changesBefore); // stamped

        // The second time there is no difference between profile and sensor. The tool has to say
        // so, list nothing, and end with success, so that a script may apply a profile again
        // without harm.
        run = cli(at5 + QStringList{"profile", "apply", file(QStringLiteral("tank.json"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Датчик уже настроен по профилю")));
        QVERIFY(run.out.isEmpty());
    }

    void profileAddressOnlyWhenAskedFor() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("5:19200")});
        // The profile's address is changed to 9 by a replacement in the finished text. If
        // profileText wrote that part in another way, the replacement would find nothing and the
        // last check would fail on an address that never moved.
        QVERIFY(writeFile(file(QStringLiteral("a9.json")),
                          profileText(1, "19200", "[]").replace("\"address\": 3", "\"address\": 9")));
        const QStringList apply{QStringLiteral("--address"), QStringLiteral("5"), QStringLiteral("profile"),
                                QStringLiteral("apply"), file(QStringLiteral("a9.json"))};
        QCOMPARE(cli(apply).exitCode, 0);
        // The interval came from the profile, the address did not: the sensor still answers at 5.
        // The second run then differs in just the address, and that is all it has left to write.
        QCOMPARE(m_sim->state(5).value(QStringLiteral("outInterval")).toInt(), 5);
        QCOMPARE(cli(apply + QStringList{QStringLiteral("--with-address")}).exitCode, 0);
        QVERIFY(m_sim->state(5).isEmpty());
        QCOMPARE(m_sim->state(9).value(QStringLiteral("address")).toInt(), 9);
    }

    // Sensors 3 and 5 on one bus; a profile for address 3 or 9 put into sensor 5 with its address.
    void profileAddressTakenOnTheBus_data() {
        QTest::addColumn<QString>("profileAddress");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("moved");
        // The profile's own address decides what the option runs into: 3 belongs to the other
        // sensor, 9 to nobody. The last row has --force without the option it refers to and is a
        // usage error, with a message of another kind.
        QTest::newRow("taken: refused") << "3" << QStringList{"--with-address"} << 2 << false;
        QTest::newRow("taken, forced") << "3" << QStringList{"--with-address", "--force"} << 0 << true;
        QTest::newRow("free") << "9" << QStringList{"--with-address"} << 0 << true;
        QTest::newRow("force alone: usage") << "3" << QStringList{"--force"} << 2 << false;
    }
    void profileAddressTakenOnTheBus() {
        QFETCH(QString, profileAddress);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(bool, moved);
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--sensor"),
                  QStringLiteral("5:19200")});
        // Only the address differs from the factory's settings: a forced move writes nothing after it,
        // which two sensors answering at once could not take.
        QVERIFY(writeFile(
            file(QStringLiteral("p.json")),
            QStringLiteral("{\"format\": \"orsa-sensor-profile\", \"version\": 1, \"address\": %1,\n"
                           " \"settings\": {\"speed\": 19200, \"outMode\": 0, \"outInterval\": 1,"
                           " \"filter\": 15, \"freqMax\": 2000, \"pullUp\": false}, \"table\": []}\n")
                .arg(profileAddress)
                .toUtf8()));
        const QString before = m_sim->control(QStringLiteral("state 5"));
        const CliRun run =
            cli(QStringList{QStringLiteral("--address"), QStringLiteral("5"), QStringLiteral("profile"),
                            QStringLiteral("apply"), file(QStringLiteral("p.json"))} +
                options);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        // A sensor that has moved leaves no state at its old address. In the forced row both
        // sensors are at 3 afterwards, so this side is the one that can be asked without
        // ambiguity.
        QCOMPARE(m_sim->state(5).isEmpty(), moved);
        if (!moved)
            QCOMPARE(m_sim->control(QStringLiteral("state 5")), before); // nothing written
        // The row with --force alone ends with status 2 as well, but for its arguments and before
        // the bus is searched. The message about the taken address is therefore expected only
        // where the profile's address was really wanted.
        if (exitCode == 2 && options.contains(QStringLiteral("--with-address"))) {
            QVERIFY2(
                run.err.contains(QStringLiteral("Адрес уже занят другим датчиком на линии: 3 (--force)")),
                qPrintable(run.err));
            QCOMPARE(run.out, QString());
        }
    }

    // The profile differs from the sensor in speed, interval and table. The unchanged state shows
    // that the password is checked before the first of them is written, not somewhere along the
    // way.
    void profileUnderAWrongPasswordChangesNothing() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        QVERIFY(writeFile(file(QStringLiteral("p.json")), profileText(1, "38400", "[[0,30],[10,40]]")));
        const QString before = m_sim->control(QStringLiteral("state 3"));
        const CliRun run =
            cli({QStringLiteral("profile"), QStringLiteral("apply"), file(QStringLiteral("p.json"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(kPwdErr), qPrintable(run.err));
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    // An apply that fails lists no changes: under a wrong password nothing was written, and when the
    // sensor refuses to take the table the list would name a change it does not hold.
    void aFailedApplyListsNoChanges_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("refusal"); // a control line for the simulator; empty: none
        QTest::addColumn<QString>("error");   // empty: any
        QTest::newRow("wrong password") << QStringList{} << QString() << kPwdErr;
        // The right password is given here, so the run gets through to the table, and 0x8F is
        // refused. The speed in the profile is the sensor's own, so the line stays as it is during
        // the attempt. What the refusal is called is left open by the empty text.
        QTest::newRow("table refused") << QStringList{"--password", "7391"} << "refuse 0x8F 1" << QString();
    }
    void aFailedApplyListsNoChanges() {
        QFETCH(QStringList, options);
        QFETCH(QString, refusal);
        QFETCH(QString, error);
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        if (!refusal.isEmpty())
            QCOMPARE(m_sim->control(refusal), QStringLiteral("OK"));
        QVERIFY(writeFile(file(QStringLiteral("p.json")), profileText(1, "19200", "[[0,30],[10,40]]")));
        const QStringList args = options + QStringList{QStringLiteral("profile"), QStringLiteral("apply"),
                                                       file(QStringLiteral("p.json"))};
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        // An empty expectation is contained in any text, so this line checks nothing for the
        // second row; the status and the missing success message carry that one.
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Профиль применен")), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(cliJson(args, 1).keys(), (QStringList{"command", "exit", "messages"}));
    }

    void passportPdfHoldsTheSerialNumberAndEveryRow() {
        // The PDF is judged by the text that pdftotext takes out of it. The tool is not part of
        // the build, so its absence skips the case.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        startSim();
        // The serial number has five digits so that the filling up to nine can be seen: 31415 has
        // to appear as 000031415.
        QCOMPARE(m_sim->control(QStringLiteral("set 3 serial 31415")), QStringLiteral("OK"));
        QVERIFY(writeFile(file(QStringLiteral("tank.csv")), "0;40\n50;700\n120;1500\n"));
        QCOMPARE(
            cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("tank.csv"))}).exitCode,
            0);
        const CliRun run =
            cli({QStringLiteral("passport"), file(QStringLiteral("p.pdf")), QStringLiteral("--vehicle"),
                 QStringLiteral("КамАЗ 65115"), QStringLiteral("--engineer"), QStringLiteral("Петров")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString text = pdfText(file(QStringLiteral("p.pdf")));
        QVERIFY2(text.contains(QStringLiteral("000031415")), qPrintable(text));
        // The arguments after the text are the row's number in the printed table, counted from 1,
        // its volume and its value. All three rows are asked for, so a table cut off at its end is
        // noticed. The two texts below come from the options and show that Cyrillic letters
        // survive in the PDF.
        QVERIFY(orsa::testing::holdsTableRow(text, 1, 0, 40));
        QVERIFY(orsa::testing::holdsTableRow(text, 2, 50, 700));
        QVERIFY(orsa::testing::holdsTableRow(text, 3, 120, 1500));
        QVERIFY(text.contains(QStringLiteral("КамАЗ 65115")));
        QVERIFY(text.contains(QStringLiteral("Петров")));
    }

    // The passport's date from the terminal is the window's: the language's format with a four-digit
    // year, whatever the terminal's locale (C here).
    void passportDateInTheLanguagesFormat_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("format");
        QTest::newRow("ru") << "ru"
                            << "dd.MM.yyyy HH:mm";
        QTest::newRow("en") << "en"
                            << "yyyy-MM-dd HH:mm";
    }
    void passportDateInTheLanguagesFormat() {
        QFETCH(QString, lang);
        QFETCH(QString, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        startSim();
        // Taken on both sides of the run, because the passport shows the minute in which it was
        // read. A run that begins at 10:59:59 may print 11:00, and a single time would make the
        // case fail now and then.
        const QDateTime before = QDateTime::currentDateTime();
        const CliRun run =
            cli({QStringLiteral("--lang"), lang, QStringLiteral("passport"), file(lang + ".pdf")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QDateTime after = QDateTime::currentDateTime();
        const QString text = pdfText(file(lang + ".pdf"));
        // The minute the passport was read in, or the next one if the run crossed it.
        const QString first = QLocale::c().toString(before, format);
        const QString last = QLocale::c().toString(after, format);
        QVERIFY2(text.contains(first) || text.contains(last),
                 qPrintable(first + QStringLiteral(" in ") + text));
    }

    // The folder two levels up is missing too, so the path could not be made good by creating one
    // folder. The status is that of a bad argument, since the sensor was not the cause.
    void passportToAnUnwritablePlaceSendsNothing() {
        startSim();
        const QString before = m_sim->control(QStringLiteral("state 3"));
        const CliRun run = cli({QStringLiteral("passport"), file(QStringLiteral("no/such/folder/p.pdf"))});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    // A site's factory password in Form.ini is the default of --password, as for the configurator.
    // A pipe nobody writes to in Form.ini's place is no settings file: the command runs with the
    // defaults instead of waiting for it.
    void formIniThatIsAPipeIsPassedOver() {
        startSim();
        const QString ini = file(QStringLiteral("Form.ini"));
        QVERIFY(::mkfifo(QFile::encodeName(ini).constData(), 0600) == 0);
        const CliRun run = cli({QStringLiteral("set"), QStringLiteral("interval=5")});
        // Asked before the pipe is removed and checked at the end. The removal comes before the
        // first comparison on purpose: a comparison that fails leaves the function, and a Form.ini
        // left behind would be read by the cases that follow.
        const bool stillAPipe = !QFileInfo(ini).isFile() && QFileInfo::exists(ini);
        QFile::remove(ini);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("outInterval")).toInt(), 5);
        QVERIFY(stillAPipe);
    }

    void factoryPasswordFromFormIni() {
        // The sensor's password is not the tool's default, and none is given on the command line.
        // The run can succeed just by taking the value from the file.
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        QVERIFY(writeFile(file(QStringLiteral("Form.ini")), "[Sensor]\r\nFactoryPassword=7391\r\n"));
        const CliRun run = cli({QStringLiteral("set"), QStringLiteral("interval=5")});
        // Removed before anything is checked, for the same reason as in the pipe's case: the
        // shared folder is the working directory of the other cases too.
        QFile::remove(file(QStringLiteral("Form.ini")));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("outInterval")).toInt(), 5);
    }

    // Four Cyrillic letters are eight bytes: the site's value is refused with the reason, and the
    // built-in password is used, rather than every write failing with "not 4 characters".
    void cyrillicFactoryPasswordIsRefusedWithTheReason() {
        // The sensor keeps its default password, so the built-in one is right for it. The
        // successful write at the end proves that the bad value was dropped and not sent, and that
        // its refusal is a notice and no failure.
        startSim();
        QVERIFY(writeFile(file(QStringLiteral("Form.ini")),
                          QStringLiteral("[Sensor]\r\nFactoryPassword=абвг\r\n").toUtf8()));
        const CliRun run = cli({QStringLiteral("set"), QStringLiteral("interval=5")});
        QFile::remove(file(QStringLiteral("Form.ini")));
        QVERIFY2(
            run.err.contains(QStringLiteral("Form.ini: значение FactoryPassword не принято: пароль датчика — "
                                            "четыре байта, то есть четыре латинские буквы или цифры")),
            qPrintable(run.err));
        // This is the message for a password given on the command line. Here it would mislead,
        // since the user typed none; the notice has to name the file and the key instead.
        QVERIFY2(!run.err.contains(QStringLiteral("Пароль должен состоять из 4-х символов")),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("outInterval")).toInt(), 5);
    }

    // --json: every message in "messages" with its kind, the synopsis of a wrong command line.
    void jsonMessages() {
        startSim();
        QJsonObject object = cliJson({QStringLiteral("set"), QStringLiteral("filter=99")}, 2);
        // For a call that was wrong in its arguments the object also holds the synopsis of the
        // command concerned, without the program's name. The message keeps its "orsa-cli:" in
        // front, as on the terminal.
        QCOMPARE(object.value(QStringLiteral("usage")).toString(), QStringLiteral("set KEY=VALUE..."));
        QJsonObject message = object.value(QStringLiteral("messages")).toArray().first().toObject();
        QCOMPARE(message.value(QStringLiteral("kind")).toInt(), 3);
        QCOMPARE(message.value(QStringLiteral("text")).toString(),
                 QStringLiteral("orsa-cli: неверное значение в filter=99"));

        // An unknown option is found before there is a command, and even then the answer has to be
        // JSON with a message of the same kind. The cli helper puts --json first, so the tool has
        // seen it by then.
        object = cliJson({QStringLiteral("--colour"), QStringLiteral("info")}, 2);
        QCOMPARE(object.value(QStringLiteral("messages"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("kind"))
                     .toInt(),
                 3);

        QVERIFY(writeFile(file(QStringLiteral("bad.csv")), "0;30\n70000;40\n"));
        object =
            cliJson({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("bad.csv"))}, 2);
        message = object.value(QStringLiteral("messages")).toArray().first().toObject();
        // A refused file has kind 1, where the wrong command lines above had 3. The status is 2
        // for both, so the kind is what lets a program tell them apart.
        QCOMPARE(message.value(QStringLiteral("kind")).toInt(), 1);
        QCOMPARE(message.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Тарировочная таблица содержит ошибки: bad.csv: строка 2: объём 70000 больше "
                                "59999 л: такую строку датчик считает пустой"));
    }

    // log --json: the summary and the records as fields, not the lines of the log window.
    void logAsJsonRecords() {
        startSim();
        const QJsonObject object = cliJson({QStringLiteral("log")}, 0);
        QVERIFY(!object.contains(QStringLiteral("lines")));
        const QJsonObject summary = object.value(QStringLiteral("summary")).toObject();
        // 51 days and 10.5 hours are 1224 + 10.5 = 1234.5 hours. The log case reads the same time
        // as text in days and hours, so the two expectations have to be changed together.
        QCOMPARE(summary.value(QStringLiteral("workTimeHours")).toDouble(), 51 * 24 + 10.5);
        const QJsonArray records = object.value(QStringLiteral("records")).toArray();
        // The number of records is compared with the count in the summary of the same answer, not
        // with a fixed one, so a record dropped while being turned into JSON is noticed.
        QCOMPARE(records.size(), summary.value(QStringLiteral("changeCount")).toInt());
        const QJsonObject first = records.first().toObject();
        QCOMPARE(first.value(QStringLiteral("number")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("time")).toString(), QStringLiteral("2019-03-05T10:15:00"));
        QCOMPARE(first.value(QStringLiteral("pcId")).toString(), QStringLiteral("1F2E3D4C"));
        QCOMPARE(first.value(QStringLiteral("description")).toString(),
                 QStringLiteral("Калибровка по пустому баку"));
        // The third record, a change of settings. The fields have the names the set command uses
        // for its keys, so a script can feed them back.
        const QJsonObject settings = records[2].toObject();
        QCOMPARE(settings.value(QStringLiteral("type")).toInt(), 7);
        QCOMPARE(
            settings.value(QStringLiteral("fields")).toObject(),
            (QJsonObject{{"speed", 19200}, {"mode", 0}, {"interval", 1}, {"filter", 15}, {"freqmax", 2000}}));
    }

    // A port that cannot be opened is named with the reason, and nothing else is tried.
    void portErrorsNameTheCause_data() {
        // FILE stands for the path of a file the body writes. The bare name of the same file is
        // another matter: these runs get no working directory in the shared folder, so the name
        // leads to nothing there.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing device") << "/dev/orsa-no-such-port"
                                        << "Порт /dev/orsa-no-such-port не существует";
        QTest::newRow("a file's name") << "tank.csv"
                                       << "Порт tank.csv не существует";
        QTest::newRow("a file") << "FILE"
                                << "FILE не является последовательным портом";
        QTest::newRow("a device that is no terminal") << "/dev/null"
                                                      << "/dev/null не является последовательным портом";
    }
    void portErrorsNameTheCause() {
        QFETCH(QString, port);
        QFETCH(QString, message);
        const QString path = file(QStringLiteral("tank.csv"));
        QVERIFY(writeFile(path, "1;30\n"));
        port.replace(QStringLiteral("FILE"), path);
        message.replace(QStringLiteral("FILE"), path);
        // Both commands open the port, yet search might take a failed opening for a speed without
        // sensors and go on to the next. It has to give the same reason and stop.
        for (const QString &command : {QStringLiteral("info"), QStringLiteral("search")}) {
            const CliRun run = RunCli({QStringLiteral("--port"), port, command});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
        }
        const CliRun english =
            RunCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                    QStringLiteral("/dev/orsa-no-such-port"), QStringLiteral("info")});
        QVERIFY2(english.err.contains(QStringLiteral("Port /dev/orsa-no-such-port does not exist")),
                 qPrintable(english.err));
    }

    // One device under two names (a link such as /dev/serial/by-id/... and the device it points
    // to): refused before anything is sent, both names told.
    void onePortUnderTwoNamesIsRefused_data() {
        // LINK is the simulator's own link, LINK2 a second one made by the body, DEVICE the
        // terminal behind both. The order of the names matters because the message repeats them as
        // they were given.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("link, then its device") << QStringList{"LINK", "DEVICE"};
        QTest::newRow("device, then a link to it") << QStringList{"DEVICE", "LINK"};
        QTest::newRow("two links to one device") << QStringList{"LINK", "LINK2"};
    }
    void onePortUnderTwoNamesIsRefused() {
        QFETCH(QStringList, names);
        startSim();
        // The path with all links resolved, which is the name the tool has to find behind both
        // arguments. The check that it lies under /dev makes sure a device was reached and not the
        // link itself returned.
        const QString device = QFileInfo(m_sim->link()).canonicalFilePath();
        QVERIFY(device.startsWith(QStringLiteral("/dev/")));
        const QString link2 = file(QStringLiteral("adapter-by-id"));
        // An earlier row has left a link of this name, pointing to a simulator that is gone.
        // QFile::link does not replace an existing name, so it has to be removed first.
        QFile::remove(link2);
        QVERIFY(QFile::link(m_sim->link(), link2));
        QStringList args;
        for (QString &name : names) {
            // LINK2 has to be replaced before LINK, which is the beginning of it; the other way
            // round the result would be the first link's path with a 2 behind it. The loop changes
            // the names in place, and the expected message below uses them.
            name.replace(QStringLiteral("LINK2"), link2)
                .replace(QStringLiteral("LINK"), m_sim->link())
                .replace(QStringLiteral("DEVICE"), device);
            args << QStringLiteral("--port") << name;
        }
        const QString before = m_sim->control(QStringLiteral("state 3"));
        const CliRun run = RunCli(args + QStringList{QStringLiteral("info")}, {}, m_files.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("--port %1 и --port %2 - один и тот же порт (%3)")
                                      .arg(names[0], names[1], device)),
                 qPrintable(run.err));
        QCOMPARE(m_sim->control(QStringLiteral("state 3")), before);
    }

    // Another program holds the port, by any of its names: a second orsa-cli says so instead of
    // disturbing it.
    void aPortInUseIsNamedBusy_data() {
        // Whether each of the two programs names the port by the device or by the link. A lock
        // kept under the name as typed would miss the two mixed rows.
        QTest::addColumn<bool>("holderByDevice");
        QTest::addColumn<bool>("secondByDevice");
        QTest::newRow("both by the link") << false << false;
        QTest::newRow("held by the device, asked for by the link") << true << false;
        QTest::newRow("held by the link, asked for by the device") << false << true;
    }
    void aPortInUseIsNamedBusy() {
        QFETCH(bool, holderByDevice);
        QFETCH(bool, secondByDevice);
        startSim();
        const QString device = QFileInfo(m_sim->link()).canonicalFilePath();
        const QString second = secondByDevice ? device : m_sim->link();
        QProcess holder;
        // Started directly and not through RunCli, which would wait for its end; it has to be
        // running while the second program tries. Four samples take long enough for that and still
        // end by themselves.
        holder.start(BuildProgram(QStringLiteral("cli/orsa-cli")),
                     {QStringLiteral("--port"), holderByDevice ? device : m_sim->link(),
                      QStringLiteral("live"), QStringLiteral("--count"), QStringLiteral("4")});
        QVERIFY(holder.waitForStarted());
        // The first sample is out: the port is held from now on for three more seconds.
        QVERIFY(holder.waitForReadyRead(10000));
        const CliRun run =
            RunCli({QStringLiteral("--port"), second, QStringLiteral("info")}, {}, m_files.path());
        QCOMPARE(run.exitCode, 1);
        // The message has the name that the second program was given, not the resolved one: the
        // user has to recognise the port typed.
        QVERIFY2(run.err.contains(QStringLiteral("Порт %1 занят другой программой").arg(second)),
                 qPrintable(run.err));
        // The holder goes on to its end with success. The refused program must not have read from
        // the line or changed its settings while finding out that it was taken.
        QVERIFY(holder.waitForFinished(15000));
        QCOMPARE(holder.exitCode(), 0);
    }

    // SIGTERM or Ctrl+C in the middle of a long run: the tool ends in order, with 128 + the signal
    // as a shell reports it, and the port is closed on the way, so no lock file is left to keep the
    // next program off the device. With several ports every one of them is closed.
    void aSignalEndsTheRunInOrder_data() {
        // The number of the signal, how many ports the run has open, and the name the tool gives
        // the signal in its message. The signal's number is also part of the expected exit status.
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("ports");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << 1 << "SIGTERM";
        QTest::newRow("SIGINT") << int(SIGINT) << 1 << "SIGINT";
        QTest::newRow("SIGTERM, two ports") << int(SIGTERM) << 2 << "SIGTERM";
        QTest::newRow("SIGINT, two ports") << int(SIGINT) << 2 << "SIGINT";
    }
    void aSignalEndsTheRunInOrder() {
        QFETCH(int, signal);
        QFETCH(int, ports);
        QFETCH(QString, name);
        startSim();
        // Created in each row and started just where two ports are asked for; its destructor ends
        // it with the case. Its sensor may have address 3 as well, because it is on a line of its
        // own.
        SimProcess secondSim;
        // The samples and the signal's message are looked for in Russian, whatever the system speaks.
        QStringList args{QStringLiteral("--lang"), QStringLiteral("ru"), QStringLiteral("--port"),
                         m_sim->link()};
        // The real devices behind the links, collected for the lock checks: two names of one
        // device must lead to the same lock, so it is looked up by the device.
        QStringList devices{QFileInfo(m_sim->link()).canonicalFilePath()};
        if (ports == 2) {
            QVERIFY(secondSim.start({QStringLiteral("--sensor"), QStringLiteral("3:19200")}));
            args << QStringLiteral("--port") << secondSim.link();
            devices << QFileInfo(secondSim.link()).canonicalFilePath();
        }
        QProcess run;
        run.setWorkingDirectory(m_files.path());
        run.start(
            BuildProgram(QStringLiteral("cli/orsa-cli")),
            args + QStringList{QStringLiteral("live"), QStringLiteral("--count"), QStringLiteral("100000")});
        QVERIFY(run.waitForStarted());
        // A sample from every port is out: every port is open and locked now. (A lock file alone
        // proves nothing: one left by a killed program may name the same device.)
        // With several ports each line begins with its port.
        const QStringList tags = ports == 1 ? QStringList{QString()}
                                            : QStringList{m_sim->link() + QStringLiteral(": "),
                                                          secondSim.link() + QStringLiteral(": ")};
        // Collected over several attempts, because reading takes what has arrived out of the
        // process's buffer. A sample that came in two parts, or the first port's sample seen one
        // attempt earlier, would otherwise be lost.
        QString out;
        const auto sampledAll = [&] {
            out += QString::fromUtf8(run.readAllStandardOutput());
            for (const QString &tag : tags)
                if (!out.contains(tag + QStringLiteral("Частота (F)")))
                    return false;
            return true;
        };
        // The condition is tried again and again with the event loop running in between, which is
        // what lets QProcess receive output. A fixed pause would be too short on a slow machine
        // and wasted on a fast one.
        QTRY_VERIFY_WITH_TIMEOUT(sampledAll(), 15000);
        // The locks must be there now, otherwise finding none after the signal would prove
        // nothing.
        for (const QString &device : devices)
            QVERIFY2(!orsa::testing::PortLockFiles(device).isEmpty(), qPrintable(device));
        QVERIFY(::kill(pid_t(run.processId()), signal) == 0);
        QVERIFY(run.waitForFinished(15000));
        // A process that a signal kills counts as crashed. NormalExit shows that the tool caught
        // it, left through its own end and set the status itself: 143 for SIGTERM, 130 for SIGINT.
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 128 + signal);
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("остановлено сигналом ") + name), qPrintable(err));
        for (const QString &device : devices)
            QCOMPARE(orsa::testing::PortLockFiles(device), QStringList{});
        // The device is free again: the next run takes it at once.
        QCOMPARE(cli({QStringLiteral("live")}).exitCode, 0);
    }

    // The port vanishes between two samples: the tool names the lost port, not a faulty reply.
    void aPortLostDuringLiveSaysSo() {
        startSim();
        // The sensor's identification and the two requests of the first sample make three, so the
        // port goes away just before the second sample, at a time when no reply is being waited
        // for.
        QCOMPARE(m_sim->control(QStringLiteral("fault drop after=3")), QStringLiteral("OK"));
        const CliRun run = cli({QStringLiteral("live"), QStringLiteral("--count"), QStringLiteral("3")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Связь с портом %1 потеряна").arg(m_sim->link())),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Ошибка в полученных данных")), qPrintable(run.err));
        // Two samples were still to be taken. The loss is told once and ends the run; it is not
        // repeated for each sample that can no longer come.
        QCOMPARE(run.err.count(QStringLiteral("потеряна")), 1);
    }

    // Several ports at once, one link each: every line names its port, JSON is one object per port,
    // and the exit status is the worst of them.
    void severalPortsAtOnce() {
        SimProcess second;
        startSim();
        QVERIFY(second.start({QStringLiteral("--sensor"), QStringLiteral("5:19200")}));
        // The links of the two simulators serve as the prefixes of the lines. The two sensors have
        // different addresses, so a line with the wrong port in front would be noticed.
        const QString a = m_sim->link();
        const QString b = second.link();
        CliRun run =
            RunCli({QStringLiteral("--port"), a, QStringLiteral("--port"), b, QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(a + QStringLiteral(": address: 3")), qPrintable(run.out));
        QVERIFY2(lines.contains(b + QStringLiteral(": address: 5")), qPrintable(run.out));
        // The check goes over all lines and not just the two known ones: a line without its port
        // could not be told apart in a mixed output.
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(a + QStringLiteral(": ")) || line.startsWith(b + QStringLiteral(": ")),
                     qPrintable(line));

        // The missing port stands between the good ones. Its failure must not keep the third from
        // being read, and the results have to come in the order of the command line, whichever
        // port finished first.
        run = RunCli({QStringLiteral("--json"), QStringLiteral("--port"), a, QStringLiteral("--port"),
                      QStringLiteral("/dev/orsa-no-such-port"), QStringLiteral("--port"), b,
                      QStringLiteral("info")});
        QCOMPARE(run.exitCode, 1);
        const QJsonArray results = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(results.size(), 3);
        const QString ports[] = {a, QStringLiteral("/dev/orsa-no-such-port"), b};
        // -1 stands for the port without a result and is also the default that toInt gives for a
        // missing address, so one comparison serves all three. The status of that port is 1, and
        // it becomes the status of the run.
        const int addresses[] = {3, -1, 5};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject result = results[i].toObject();
            QCOMPARE(result.value(QStringLiteral("port")).toString(), ports[i]);
            QCOMPARE(result.value(QStringLiteral("exit")).toInt(), addresses[i] < 0 ? 1 : 0);
            QCOMPARE(result.value(QStringLiteral("address")).toInt(-1), addresses[i]);
        }
        QVERIFY2(run.err.contains(
                     QStringLiteral("/dev/orsa-no-such-port: Порт /dev/orsa-no-such-port не существует")),
                 qPrintable(run.err));

        // The same name twice is a mistake in the call, refused with status 2 like two names of
        // one device.
        run = RunCli({QStringLiteral("--port"), a, QStringLiteral("--port"), a, QStringLiteral("info")});
        QCOMPARE(run.exitCode, 2);
    }

    // A change written to several sensors at once: each holds it afterwards.
    void aSettingOnSeveralPorts() {
        SimProcess second;
        startSim();
        QVERIFY(second.start({QStringLiteral("--sensor"), QStringLiteral("3:19200")}));
        const CliRun run = RunCli({QStringLiteral("--port"), m_sim->link(), QStringLiteral("--port"),
                                   second.link(), QStringLiteral("set"), QStringLiteral("filter=9")});
        QCOMPARE(run.exitCode, 0);
        // Both sensors have address 3, each on its own port, so both are asked in the same way.
        // The value 9 is not the default of 15, so it can have come just from this run.
        for (SimProcess *sim : {m_sim.get(), &second})
            QCOMPARE(sim->state(3).value(QStringLiteral("filterTime")).toInt(), 9);
    }

    void portsListsTheGivenPort() {
        startSim();
        const CliRun run = cli({QStringLiteral("ports")});
        QCOMPARE(run.exitCode, 0);
        // The port is a link in a temporary folder and no device the system lists by itself. It
        // has to appear because it was given with --port. The output is split into lines so that a
        // part of a longer name would not do.
        QVERIFY(run.out.split(QLatin1Char('\n')).contains(m_sim->link()));
    }

    void search() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("7:19200"), QStringLiteral("--sensor"),
                  QStringLiteral("4:57600")});
        CliRun run = cli({QStringLiteral("search")});
        QCOMPARE(run.exitCode, 0);
        // The order follows the search and not the addresses: 19200 is tried before 57600, so
        // sensor 7 comes before sensor 4. The numbers at the front are given in the order found.
        QCOMPARE(run.out, QStringLiteral(" 1. %1 : 7 : 19200 \n 2. %1 : 4 : 57600 \n").arg(m_sim->link()));
        QVERIFY(run.err.contains(QStringLiteral("Поиск датчиков завершен")));
        // Neither 7 nor 4 lies between 5 and 6. A search without a find is a failure with status
        // 1, so a script can ask for a sensor in this way.
        run = cli({QStringLiteral("search"), QStringLiteral("--range"), QStringLiteral("5-6")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Датчики не найдены")));
        // The value is joined to its option with an equals sign here and stands apart above; both
        // forms have to work. A range may be a single address.
        run = cli({QStringLiteral("--json"), QStringLiteral("search"), QStringLiteral("--range=4-4")});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray sensors =
            QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("sensors")).toArray();
        QCOMPARE(sensors.size(), 1);
        QCOMPARE(sensors[0].toObject().value(QStringLiteral("speed")).toInt(), 57600);
    }

    // The quick search lists what the full one lists, asking the range only where a broadcast answered.
    void quickSearch() {
        // Two sensors share the speed 57600, so the broadcast there is answered by both at once
        // and the replies spoil each other. The speed must still count as one with sensors, and
        // the range has to be asked there.
        startSim({QStringLiteral("--sensor"), QStringLiteral("7:19200"), QStringLiteral("--sensor"),
                  QStringLiteral("4:57600"), QStringLiteral("--sensor"), QStringLiteral("5:57600")});
        const QStringList range{QStringLiteral("search"), QStringLiteral("--range"), QStringLiteral("3-8")};
        const CliRun full = cli(range);
        const CliRun quick = cli(range + QStringList{QStringLiteral("--quick")});
        QCOMPARE(quick.exitCode, 0);
        // First against the full search of the same range, then against the text itself. The
        // second comparison is needed because two empty lists would be equal as well.
        QCOMPARE(quick.out, full.out);
        QCOMPARE(quick.out, QStringLiteral(" 1. %1 : 7 : 19200 \n 2. %1 : 4 : 57600 \n 3. %1 : 5 : 57600 \n")
                                .arg(m_sim->link()));
        QVERIFY(quick.err.contains(QStringLiteral("Поиск датчиков завершен")));
    }

    void info() {
        startSim();
        CliRun run = cli({QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        // The address was not given, so the tool has to find the sensor before it can read it. The
        // serial number is shown with nine digits here too.
        for (const char *line : {"address: 3", "speed: 19200", "serial: 001903017",
                                 "firmware: 3.2.17 - 20190305", "freqEmpty: 100000 Гц", "delta: 20"})
            QVERIFY2(run.out.contains(QString::fromUtf8(line)), line);
        run = cli({QStringLiteral("--json"), QStringLiteral("info")});
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value(QStringLiteral("exit")).toInt(), 0);
        QCOMPARE(object.value(QStringLiteral("freqFull")).toInt(), 80000);
        QCOMPARE(object.value(QStringLiteral("bootloader")).toBool(), false);
    }

    // A transceiver that listens again only 33 ms after its reply loses a request sent 2 ms after it,
    // but none sent after the protocol's 20 ms of quiet and 15 ms pause: the tool says so, goes back
    // to the protocol's timing and still reads everything.
    void fastExchangeFallsBackOnASlowTransceiver() {
        // The option belongs to the simulator here and sets how long it is deaf after a reply; the
        // tool's option of the same name further down sets its pause. 33 ms is more than the
        // tool's 2 and less than the 20 + 15 = 35 of the protocol.
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--turnaround"),
                  QStringLiteral("33")});
        const CliRun run = cli({QStringLiteral("--fast"), QStringLiteral("--turnaround"), QStringLiteral("2"),
                                QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("serial: 001903017")), qPrintable(run.out));
        // Told once: after the fallback the rest of the run is at the protocol's timing and meets
        // no further loss, so there is no second reason to say it.
        QCOMPARE(run.err.count(QStringLiteral("быстрый обмен выключен")), 1);
    }

    // On a sensor that keeps up, the fast exchange reads what the protocol's timing reads.
    void fastExchangeReadsTheSame() {
        startSim();
        // The reference is read through the helper that adds nothing. Through the other one both
        // runs would be fast and the comparison would be empty. The speed-up of most cases in this
        // class rests on the equality shown here.
        const CliRun slow = cliAtProtocolTime({QStringLiteral("info")});
        const CliRun fast = cli({QStringLiteral("--fast"), QStringLiteral("--turnaround"),
                                 QStringLiteral("2"), QStringLiteral("info")});
        QCOMPARE(fast.exitCode, 0);
        QCOMPARE(fast.out, slow.out);
        QVERIFY2(!fast.err.contains(QStringLiteral("быстрый обмен")), qPrintable(fast.err));
    }

    // A sensor too slow for the reply time-out leaves its reply on the line after the run has given
    // up; the next run must not take it for the reply to its own first request.
    void aLateReplyOfAnEarlierRunIsNotTheNextRunsFirst() {
        startSim();
        // Slower than the first request's wait and both of its repeats together.
        QCOMPARE(m_sim->control(QStringLiteral("delay 600")), QStringLiteral("OK"));
        // At the protocol's timing, because the wait for a reply is the subject. This run has to
        // fail: if it succeeded, the delay would be too short and no reply would be left over for
        // the second run.
        CliRun run = cliAtProtocolTime({QStringLiteral("info")});
        QVERIFY2(run.exitCode != 0, qPrintable(run.out));
        // The delay is taken back for the next run, but the replies already on their way still
        // arrive with the old one. The pause below gives them time to reach the line before the
        // port is opened again.
        QCOMPARE(m_sim->control(QStringLiteral("delay 0")), QStringLiteral("OK"));
        QTest::qWait(900); // the late replies reach the line while no run holds the port
        run = cliAtProtocolTime({QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        for (const char *line : {"address: 3", "serial: 001903017", "firmware: 3.2.17 - 20190305"})
            QVERIFY2(run.out.contains(QString::fromUtf8(line)), qPrintable(run.out));
    }

    void live() {
        startSim();
        // A negative value, to check the sign as well: the temperature would appear as a large
        // positive number if its byte were read as unsigned.
        m_sim->control(QStringLiteral("set 3 temperature -10"));
        CliRun run = cli({QStringLiteral("live")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("Температура : -10°С\n")));
        QVERIFY(run.out.contains(QStringLiteral("Уровень стабилен: 90000 Гц")));
        // As JSON the samples come in one array when the run is over, not one object after
        // another, so the whole output can be parsed at once.
        run = cli({QStringLiteral("--json"), QStringLiteral("live"), QStringLiteral("--count"),
                   QStringLiteral("2")});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray samples =
            QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("samples")).toArray();
        QCOMPARE(samples.size(), 2);
        QCOMPARE(samples[1].toObject().value(QStringLiteral("rawFreq")).toInt(), 90000);
    }

    void setSpeedThenAddress() {
        startSim();
        // Taken before the first write, for the count below. The speed and the mode are two
        // changes, each entered in the log by itself, hence the two more.
        const int changes = changeCount(m_sim->state(3));
        CliRun run = cli({QStringLiteral("set"), QStringLiteral("speed=57600"), QStringLiteral("mode=1")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Параметры сохранены")));
        QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("baud")).toInt(), 57600);
        QCOMPARE(state.value(QStringLiteral("outMode")).toInt(), 1);
        QCOMPARE(changeCount(state), changes + 2); // both changes stamped, at the new speed
        // Both stamps report the settings as requested: 57600 baud, binary, 1 s, 15 s, 2000 Hz.
        QCOMPARE(newestRecord(state).mid(20, 12), QStringLiteral("0761010F07D0"));

        // The sensor now runs at 57600, and the tool remembers nothing from the run before, so the
        // speed has to be given. The change of the address is entered by the sensor at its new
        // address, from which the state is read.
        run = cli({QStringLiteral("--speed"), QStringLiteral("57600"), QStringLiteral("set"),
                   QStringLiteral("address=7")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Адрес датчика изменен!")));
        state = m_sim->state(7);
        QCOMPARE(state.value(QStringLiteral("address")).toInt(), 7);
        // Two bytes: 01 for the kind of change, 07 for the new address.
        QCOMPARE(newestRecord(state).mid(20, 4), QStringLiteral("0107"));

        // The mode is 1 already since the first run. Writing it again would wear the log with a
        // change that is none, so the tool compares first and says that nothing changed.
        run = cli({QStringLiteral("--speed"), QStringLiteral("57600"), QStringLiteral("set"),
                   QStringLiteral("mode=1")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Параметры не изменились")));
    }

    // A change made from the terminal carries the identifier the window stamps on this PC, and info
    // shows it, so that the change log tells this PC's changes from another's.
    void stampsTheWindowsPcIdentifier() {
        // The window's sensor object as the window starts it, and the stamp it sends after a change
        // (bytes 9..12 of the frame: the PC identifier).
        auto *port = new MemoryPort;
        // The link takes ownership of the port, so the raw pointer above is valid as long as
        // windowLink lives. It is kept to read the requests the window's object sent, which the
        // link itself does not hand out.
        SensorLink windowLink{std::unique_ptr<orsa::PortAccess>(port)};
        QCOMPARE(port->open(QStringLiteral("memory"), 19200), uint8_t{0});
        TDUT window(windowLink);
        window.ReadPcId();
        if (window.PcId == 0)
            QSKIP("this machine has no machine id to stamp");
        // The window's object sends its stamp to this address. No sensor is behind the memory
        // port, so the call is made for the request it leaves and not for an answer.
        window.Address = 3;
        window.StampSettingsChange();
        QVERIFY(!port->requests().isEmpty());
        // Taken from the frame as sent, then compared with the number in the object. The
        // comparison after it fixes the order of the bytes: the same four bytes the other way
        // round would show another identifier in the log.
        const QString expected = QString::fromLatin1(port->requests().last().mid(9, 4).toHex().toUpper());
        QCOMPARE(expected, PcIdText(window.PcId));

        startSim();
        QJsonObject object = cliJson({QStringLiteral("info")}, 0);
        // The command line tool has to arrive at the same identifier by itself, in its JSON and in
        // its text. Both are asked because they are printed in different ways.
        QCOMPARE(object.value(QStringLiteral("pcId")).toString(), expected);
        const CliRun info = cli({QStringLiteral("info")});
        QVERIFY2(info.out.contains(QStringLiteral("pcId: ") + expected), qPrintable(info.out));

        const int changes = changeCount(m_sim->state(3));
        QCOMPARE(cli({QStringLiteral("set"), QStringLiteral("interval=9")}).exitCode, 0);
        const QJsonObject state = m_sim->state(3);
        QCOMPARE(changeCount(state), changes + 1);
        QCOMPARE(newestRecord(state).mid(12, 8), expected); // bytes 6..9 of the record
        // The log command reads the same identifier back from the sensor.
        object = cliJson({QStringLiteral("log")}, 0);
        const QJsonArray records = object.value(QStringLiteral("records")).toArray();
        // The last record is the one this case has caused. From the window's frame to the tool's
        // log it is one and the same text, so neither side can turn the bytes round without being
        // noticed.
        QCOMPARE(records.last().toObject().value(QStringLiteral("pcId")).toString(), expected);
    }

    void setWithWrongPasswordOrRefusal() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        // No password is given, so the tool uses its default, which is not this sensor's. Just the
        // next run, with the right one, gets far enough to meet the refusal set in between.
        CliRun run = cli({QStringLiteral("set"), QStringLiteral("interval=5")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(kPwdErr));
        // The refusal stays in force for both of the following runs, the Russian and the English
        // one; it is set once. It hits the command that writes the interval, after the password
        // has been accepted.
        m_sim->control(QStringLiteral("refuse 0x13 1"));
        run = cli({QStringLiteral("--password"), QStringLiteral("7391"), QStringLiteral("set"),
                   QStringLiteral("interval=5")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("датчик отклонил команду")));
        // The refusal speaks the terminal's language like every other message.
        run = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--password"),
                   QStringLiteral("7391"), QStringLiteral("set"), QStringLiteral("interval=5")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("the sensor refused the command")), qPrintable(run.err));
        // After three failed attempts the interval is still the 1 s the sensor started with.
        QCOMPARE(m_sim->state(3).value(QStringLiteral("outInterval")).toInt(), 1);
    }

    void verbosePortLogHidesThePassword() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--password"),
                  QStringLiteral("7391")});
        const CliRun run = cli({QStringLiteral("--verbose"), QStringLiteral("--password"),
                                QStringLiteral("7391"), QStringLiteral("set"), QStringLiteral("pullup=on")});
        QCOMPARE(run.exitCode, 0);
        // The request as the port log shows it: its first byte, address 3, command 0xAA for the
        // password check, then four bytes masked one by one. The log keeps the length of the
        // frame, which helps in reading it.
        QVERIFY2(run.err.contains(QStringLiteral("31 03 AA ** ** ** **")), qPrintable(run.err));
        // The hex form of the password's four characters. It must not stand anywhere in standard
        // error, so a second log line that showed the frame unmasked would be caught as well.
        QVERIFY(!run.err.contains(QStringLiteral("37 33 39 31")));
        // The setting has arrived, so the password really went over the line and was right.
        // Without this check a run that sent no password at all would pass as one that hid it.
        QVERIFY(m_sim->state(3).value(QStringLiteral("pullUp")).toBool());
    }

    void calibrate() {
        startSim();
        CliRun run = cli({QStringLiteral("calibrate"), QStringLiteral("reset")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Сброс калибровки датчика - ОК!")));
        QCOMPARE(m_sim->state(3).value(QStringLiteral("calibState")).toInt(), 0);

        // An unsteady level makes the sensor refuse the calibration itself. The command got
        // through, so the message has to give the reason and not speak of a failed exchange.
        m_sim->control(QStringLiteral("set 3 stable 0"));
        run = cli({QStringLiteral("calibrate"), QStringLiteral("empty")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Ошибка калибровки. Нестабильный уровень в баке.")));

        m_sim->control(QStringLiteral("set 3 stable 1"));
        run = cli({QStringLiteral("calibrate"), QStringLiteral("empty")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Калибровка по пустому баку - ОК!")));

        run = cli({QStringLiteral("calibrate-manual"), QStringLiteral("full"), QStringLiteral("70000")});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("freqFull")).toInt(), 70000);
        // The reset above brought this to 0. After the calibration at the empty tank and this one
        // at the full tank it is 3, so both of them count, whether measured or entered by hand.
        QCOMPARE(state.value(QStringLiteral("calibState")).toInt(), 3);
        // Behind the two leading bytes stands the frequency, low byte first: 70 11 01 00 is
        // 0x00011170, that is 65536 + 4464 = 70000 Hz.
        QCOMPARE(newestRecord(state).mid(20, 12), QStringLiteral("0F0270110100"));

        // The frequency falls as the tank fills: this sensor has 100000 Hz empty and 80000 full at
        // the start. An empty value of 60000 under the full value of 70000 turns that round, and
        // the sensor does not accept it.
        run = cli({QStringLiteral("calibrate-manual"), QStringLiteral("empty"), QStringLiteral("60000")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Ошибка ручной калибровки!")));
        QVERIFY(run.err.contains(QStringLiteral("\"Обратная\" калибровка")));
    }

    void tare() {
        startSim();
        // The first line ends in CR and LF and the others in LF alone; both have to be read within
        // one file. The file read back below has one ending throughout.
        QVERIFY(
            writeFile(file(QStringLiteral("in.csv")), "100;500\r\n200;900\n300;1500\n400;2100\n500;2800\n"));
        CliRun run = cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("in.csv"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Запись тарировочной таблицы - OK!")));
        QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("tableRows")).toInt(), 5);
        QCOMPARE(state.value(QStringLiteral("table")).toArray().last().toArray(), (QJsonArray{500, 2800}));
        // The kind of the newest record is 09, so writing a table leaves a change in the log like
        // a changed setting.
        QCOMPARE(newestRecord(state).mid(20, 2), QStringLiteral("09"));

        run = cli({QStringLiteral("tare"), QStringLiteral("read"), file(QStringLiteral("out.csv"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(file(QStringLiteral("out.csv"))),
                 QByteArray("100;500\r\n200;900\r\n300;1500\r\n400;2100\r\n500;2800\r\n"));

        // The same table through an Excel workbook: read out, cleared, written back.
        run = cli({QStringLiteral("tare"), QStringLiteral("read"), file(QStringLiteral("out.xls"))});
        QCOMPARE(run.exitCode, 0);
        // Without clearing in between, the table of the first write would still be in the sensor,
        // and the write from the workbook could do nothing and yet pass the checks below.
        QCOMPARE(cli({QStringLiteral("tare"), QStringLiteral("clear")}).exitCode, 0);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("tableRows")).toInt(), 0);
        run = cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("out.xls"))});
        QCOMPARE(run.exitCode, 0);
        state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("tableRows")).toInt(), 5);
        QCOMPARE(state.value(QStringLiteral("table")).toArray().first().toArray(), (QJsonArray{100, 500}));
        QCOMPARE(state.value(QStringLiteral("table")).toArray().last().toArray(), (QJsonArray{500, 2800}));

        run = cli({QStringLiteral("tare"), QStringLiteral("use"), QStringLiteral("on")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(m_sim->state(3).value(QStringLiteral("useTable")).toBool());

        run = cli({QStringLiteral("tare"), QStringLiteral("clear")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_sim->state(3).value(QStringLiteral("tableRows")).toInt(), 0);
        // A sensor without a table is no success with an empty file: the status is 1 and no file
        // appears, which could otherwise be taken for a saved table and written into another
        // sensor.
        run = cli({QStringLiteral("tare"), QStringLiteral("read"), file(QStringLiteral("none.csv"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Тарировочная таблица в датчик не загружена.")));
        QVERIFY(!QFile::exists(file(QStringLiteral("none.csv"))));
    }

    // A table calculated from the tank's shape needs no sensor; "tare write" takes the file as made.
    // tare read FILE: a name without an extension gets .csv and the text form; an extension names
    // the format; the results say where the table went and in which form.
    void tareReadNamesTheFileWritten_data() {
        // The name as given, the name the file has to get, and the form named in the result. Just
        // the first row has two different names. The names differ between the rows, so no file of
        // an earlier row can stand in for a missing one.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        QTest::newRow("no extension") << "tank3"
                                      << "tank3.csv"
                                      << "csv";
        QTest::newRow(".csv") << "tank4.csv"
                              << "tank4.csv"
                              << "csv";
        QTest::newRow(".txt") << "tank5.txt"
                              << "tank5.txt"
                              << "csv";
        QTest::newRow(".xls") << "tank6.xls"
                              << "tank6.xls"
                              << "xls";
    }
    void tareReadNamesTheFileWritten() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, format);
        startSim();
        QVERIFY(writeFile(file(QStringLiteral("in.csv")), "100;500\n200;900\n"));
        QCOMPARE(
            cli({QStringLiteral("tare"), QStringLiteral("write"), file(QStringLiteral("in.csv"))}).exitCode,
            0);
        const QJsonObject object = cliJson({QStringLiteral("tare"), QStringLiteral("read"), file(typed)}, 0);
        QCOMPARE(object.value(QStringLiteral("file")).toString(), file(written));
        QCOMPARE(object.value(QStringLiteral("format")).toString(), format);
        // Where a suffix was added, nothing may be left under the name as typed.
        QVERIFY(typed == written || !QFile::exists(file(typed)));
        const QByteArray bytes = readFile(file(written));
        // The signature at the start of a workbook file. Comparing the two truth values checks
        // both directions: the workbook has it, and a text form does not, whatever its name ends
        // in.
        QCOMPARE(bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")), format == QLatin1String("xls"));
        if (format == QLatin1String("csv"))
            QCOMPARE(bytes, QByteArray("100;500\r\n200;900\r\n"));
    }

    void tareGenerateThenWrite() {
        startSim();
        const QString csv = file(QStringLiteral("lying.csv"));
        // No port is given: the calculation is done without a sensor. The length is joined to its
        // option with an equals sign, the other sizes stand apart.
        CliRun run =
            RunCli({QStringLiteral("tare"), QStringLiteral("generate"), csv, QStringLiteral("--shape"),
                    QStringLiteral("horizontal"), QStringLiteral("--diameter"), QStringLiteral("600"),
                    QStringLiteral("--length=1000"), QStringLiteral("--probe"), QStringLiteral("600"),
                    QStringLiteral("--rows"), QStringLiteral("5")},
                   {}, m_files.path());
        // A lying cylinder of 600 mm diameter and 1000 mm length holds 3.1416 x 0.09 x 1 = 0.2827
        // cubic metres, the 282.7 l of the summary. The decimal sign is the comma because the run
        // speaks Russian.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(
            run.err.contains(QStringLiteral("Таблица рассчитана, строк: 5; объём полного бака: 282,7 л")),
            qPrintable(run.err));
        // A quarter of the height holds 55.28 l, half 141.37 l, three quarters 227.46 l, all 282.74 l.
        QCOMPARE(readFile(csv), QByteArray("0;30\r\n55;1046\r\n141;2063\r\n227;3079\r\n283;4095\r\n"));

        // The file goes to the sensor untouched, so the generator's output has to meet the rules
        // the table reader applies. Two rows from the middle and the end are enough to see that
        // volume and value were not swapped.
        run = cli({QStringLiteral("tare"), QStringLiteral("write"), csv});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("tableRows")).toInt(), 5);
        QCOMPARE(state.value(QStringLiteral("table")).toArray().at(2).toArray(), (QJsonArray{141, 2063}));
        QCOMPARE(state.value(QStringLiteral("table")).toArray().at(4).toArray(), (QJsonArray{283, 4095}));
    }

    // A sensor that reports rows it then returns as empty (a volume of 60000 or more) gave a damaged
    // reply: no file is made from it, whichever command reads the table. Written back, such a table
    // would lose those rows (128 rows became 120).
    void readBackOfRowsTheSensorReturnsEmpty_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("emptyRows"); // rows given a volume of 60000 and more
        QTest::addColumn<QString>("error");        // empty: read as it is
        // Positions counted from 0; the message counts from 1 and so names row 121 as the first
        // empty one. It also gives that row's volume, which is the 60000 the body puts there.
        const QList<int> lastEight{120, 121, 122, 123, 124, 125, 126, 127};
        const QString eight = QStringLiteral(
            "Ошибка в полученных данных: датчик сообщает о таблице из 128 строк, но строка 121 "
            "пришла пустой (объём 60000 — метка пустой строки)");
        QTest::newRow("tare read, 128 rows, the last eight empty")
            << QStringList{"tare", "read"} << "back.csv" << 128 << lastEight << eight;
        QTest::newRow("tare read to a workbook")
            << QStringList{"tare", "read"} << "back.xls" << 128 << lastEight << eight;
        QTest::newRow("tare read, row 3 of 5 empty")
            << QStringList{"tare", "read"} << "three.csv" << 5 << QList<int>{2}
            << "датчик сообщает о таблице из 5 строк, но строка 3 пришла пустой (объём 60000 — метка "
               "пустой строки)";
        QTest::newRow("profile save")
            << QStringList{"profile", "save"} << "back.json" << 128 << lastEight << eight;
        QTest::newRow("passport") << QStringList{"passport"} << "back.pdf" << 128 << lastEight << eight;
        // The counterpart: a full table without empty rows has to be read and written back without
        // loss, so that the check for empty rows cannot be met by refusing long tables.
        QTest::newRow("tare read, 128 good rows")
            << QStringList{"tare", "read"} << "good.csv" << 128 << QList<int>{} << "";
    }
    void readBackOfRowsTheSensorReturnsEmpty() {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        QFETCH(int, rows);
        QFETCH(QList<int>, emptyRows);
        QFETCH(QString, error);
        startSim();
        // Volumes 0, 450, ... 57150 under 59999, values rising from 30.
        QString table = QStringLiteral("table 3");
        for (int i = 0; i < rows; ++i) {
            // The n-th empty row gets 60000 + 100 n, so for the last eight the volumes run from
            // 60000 to 60700 and still rise. Just the marking of an empty row can then be the
            // reason for the refusal, not a falling volume.
            const int volume = emptyRows.contains(i) ? 60000 + 100 * int(emptyRows.indexOf(i)) : 450 * i;
            table += QStringLiteral(" %1:%2").arg(volume).arg(30 + 31 * i);
        }
        QCOMPARE(m_sim->control(table), QStringLiteral("OK"));
        const CliRun run = cli(command << file(target));
        if (error.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            // One line end per row, so 128 of them mean that no row was lost. The file is then
            // written back and the sensor's count compared, which closes the circle.
            QCOMPARE(readFile(file(target)).count('\n'), rows);
            QCOMPARE(cli({QStringLiteral("tare"), QStringLiteral("write"), file(target)}).exitCode, 0);
            QCOMPARE(m_sim->state(3).value(QStringLiteral("tableRows")).toInt(), rows);
            return;
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        // Both the reading and the writing of a table end their success message with OK, so the
        // short text is enough to catch a success claimed for any of the commands.
        QVERIFY2(!run.err.contains(QStringLiteral("OK")), qPrintable(run.err));
        QVERIFY(!QFile::exists(file(target)));
    }

    // Decimals with either sign give the same table; the summary uses the language's sign; a
    // number with two signs is refused, not read as another number.
    void tareGenerateDecimalSigns_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // 1000 x 500 x 400 mm are 200 l. With the 2.5 l of dead volume that most rows add, the
        // full tank has the 202.5 l of the expected summary.
        const QStringList box{"--shape", "rectangular", "--length", "1000",
                              "--width", "500",         "--height", "400"};
        QTest::newRow("comma") << box + QStringList{"--probe", "300,0", "--offset", "50,5", "--dead", "2,5"}
                               << 0 << "объём полного бака: 202,5 л";
        QTest::newRow("point") << box + QStringList{"--probe", "300.0", "--offset", "50.5", "--dead", "2.5"}
                               << 0 << "объём полного бака: 202,5 л";
        QTest::newRow("point, English")
            << QStringList{"--lang", "en"} + box +
                   QStringList{"--probe", "300", "--offset", "50,5", "--dead", "2,5"}
            << 0 << "full tank: 202.5 l";
        // Read up to its second sign, the text would be 2.5 and the table would look right. The
        // number must be refused as a whole, and the message quotes it as it was typed.
        QTest::newRow("two signs") << box +
                                          QStringList{"--probe", "300", "--offset", "50,5", "--dead", "2,5.1"}
                                   << 2 << "--dead: \"2,5.1\" - не число";
    }
    void tareGenerateDecimalSigns() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString target = file(QStringLiteral("box.csv"));
        // The rows share one target. Without removing it, the row that expects no file would find
        // that of the row before.
        QFile::remove(target);
        QStringList args = options;
        // The row's options may begin with --lang and its value, which have to stay in front of
        // the command. For that row the order becomes --lang, en, tare, generate, the file, then
        // the sizes; for the others the command comes first.
        args.insert(options.startsWith(QStringLiteral("--lang")) ? 2 : 0, QStringLiteral("tare"));
        args.insert(args.indexOf(QStringLiteral("tare")) + 1, QStringLiteral("generate"));
        args.insert(args.indexOf(QStringLiteral("generate")) + 1, target);
        const CliRun run = RunCli(args, {}, m_files.path());
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (exitCode != 0) {
            QVERIFY(!QFile::exists(target));
            return;
        }
        // 1000 x 500 x 400 mm holds 200 l; below the probe's lower end at 50.5 mm 25.25 l and 2.5 l
        // the shape leaves out: 27.75 l at N = 30.
        const QString reference = file(QStringLiteral("reference.csv"));
        QCOMPARE(
            RunCli({"tare", "generate", reference, "--shape", "rectangular", "--length", "1000", "--width",
                    "500", "--height", "400", "--probe", "300", "--offset", "50.5", "--dead", "2.5"},
                   {}, m_files.path())
                .exitCode,
            0);
        // The first row shows what is in the tank at the probe's lower end: 27.75 l, rounded to
        // 28. The rest is compared with a table made from the plain spelling with points, so each
        // way of writing the numbers has to give the same bytes.
        const QByteArray table = readFile(target);
        QVERIFY2(table.startsWith("28;30\r\n"), table.constData());
        QCOMPARE(table, readFile(reference));
    }

    void tareGenerateRefusals_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("error");
        const QStringList box{"--shape", "rectangular", "--length", "1000",
                              "--width", "500",         "--height", "400"};
        // The rows leave the command and the file to the body and hold just the options. Each
        // starts from a complete set and spoils one thing, so the check for that thing has to
        // speak.
        QTest::newRow("no shape") << QStringList{"--probe", "300"} << "не указан --shape";
        QTest::newRow("unknown shape")
            << QStringList{"--shape", "sphere", "--probe", "300"} << "--shape \"sphere\" - не rectangular";
        QTest::newRow("size missing")
            << QStringList{"--shape", "vertical", "--diameter", "500", "--probe", "300"}
            << "этой форме нужен --height";
        // A size that does not belong to the shape is refused instead of ignored: the user
        // probably meant another shape, and a table for the wrong one would look plausible.
        QTest::newRow("size the shape has not")
            << QStringList{"--shape", "horizontal", "--diameter", "600",     "--length",
                           "1000",    "--width",    "5",          "--probe", "300"}
            << "--width не относится к этой форме";
        // Two of the characters are the letter O. A reader that stopped at the first character
        // that is no digit would take the diameter for 5 mm.
        QTest::newRow("size no number")
            << QStringList{"--shape", "vertical", "--diameter", "5OO", "--height", "900", "--probe", "300"}
            << "--diameter: \"5OO\" - не число";
        QTest::newRow("no probe") << box << "не указан --probe";
        QTest::newRow("rows no number")
            << box + QStringList{"--probe", "300", "--rows", "ten"} << "--rows: \"ten\" - не целое число";
        QTest::newRow("stray word") << box + QStringList{"--probe", "300", "extra"} << "unexpected: extra";
        QTest::newRow("unknown file type") << box + QStringList{"--probe", "300"} << ".csv";
        QTest::newRow("negative size")
            << QStringList{"--shape", "vertical", "--diameter", "-500", "--height", "900", "--probe", "300"}
            << "диаметр бака должен быть больше 0 мм";
        // The tank is 400 mm high and the probe would begin at 450, above its top. Both numbers
        // are in the message, so the user can see which one is wrong.
        QTest::newRow("probe above the tank") << box + QStringList{"--probe", "300", "--offset", "450"}
                                              << "зонд начинается на 450 мм от дна, а высота бака 400 мм";
        QTest::newRow("rows out of range")
            << box + QStringList{"--probe", "300", "--rows", "129"} << "число строк должно быть от 2 до 128";
        QTest::newRow("negative dead volume") << box + QStringList{"--probe", "300", "--dead", "-1"}
                                              << "мёртвый объём не может быть меньше 0 л";
        // 6.5 m × 1 m × 10 m holds 65 000 l: rows from 60000 l on the sensor would take for empty ones.
        QTest::newRow("rows the sensor would take for empty ones")
            << QStringList{"--shape", "rectangular", "--length", "6500",    "--width",
                           "1000",    "--height",    "10000",    "--probe", "10000"}
            << "строка 19: объём 61579 больше 59999 л: такую строку датчик считает пустой";
        // The dead volume is there before the first step, so row 1 itself already has 60000 l. The
        // tank's own 200 l play no part.
        QTest::newRow("a dead volume of 60000 l")
            << box + QStringList{"--probe", "300", "--dead", "60000"}
            << "строка 1: объём 60000 больше 59999 л: такую строку датчик считает пустой";
    }
    void tareGenerateRefusals() {
        QFETCH(QStringList, options);
        QFETCH(QString, error);
        // The bad ending is the subject of one row and belongs to the file name, which the options
        // do not contain; the row is therefore recognised by its tag. If the row is renamed, this
        // comparison has to be changed too.
        const QString target =
            file(QTest::currentDataTag() == QByteArray("unknown file type") ? QStringLiteral("t.doc")
                                                                            : QStringLiteral("t.csv"));
        const CliRun run = RunCli(QStringList{"tare", "generate", target} + options, {}, m_files.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        // A calculation that was refused must leave no file, not even an empty one. The targets
        // are used by no successful case, so a file found here comes from these rows.
        QVERIFY(!QFile::exists(target));
    }

    void log() {
        startSim();
        CliRun run = cli({QStringLiteral("log")});
        QCOMPARE(run.exitCode, 0);
        // Split at LF, so the positions used below are line numbers counted from 0. The first nine
        // lines are the heading, the records begin at position 9.
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QCOMPARE(lines[1], QStringLiteral("          Журнал изменения настроек датчика: "));
        QCOMPARE(lines[3], QStringLiteral("    Общее время работы датчика: 51 дн. 10,5 ч."));
        QCOMPARE(lines[9], QStringLiteral(" 1    05.03.2019 10:15:00  1F2E3D4C  Калибровка по пустому баку"));
        QCOMPARE(lines[11],
                 QStringLiteral(
                     " 3    06.03.2019 09:03:00  1F2E3D4C  Изменение настроек датчика: 2,0,0,1,15,2000"));

        run = cli({QStringLiteral("log"), QStringLiteral("--out"), file(QStringLiteral("log.txt"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Журнал сохранен")));
        // The file has the same twelve lines as the terminal, nine of heading and three records,
        // but ends them with CR and LF. The text is decoded as UTF-8, which fixes the encoding as
        // well.
        QCOMPARE(QString::fromUtf8(readFile(file(QStringLiteral("log.txt")))),
                 lines.mid(0, 12).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        m_sim->control(QStringLiteral("set 3 changecount 0"));
        run = cli({QStringLiteral("log")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Журнал пуст")));
        // Without records just the nine lines of the heading are left, and they are still printed.
        // An empty log is a result with status 0 and a notice, not a failure.
        QCOMPARE(run.out.count(QLatin1Char('\n')), 9);
    }

    void firmware() {
        // The sensor is in its bootloader from the start, so this case has no switch to wait for;
        // fastFirmwareUpdateTellsNoFallback covers the way there from the running program.
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:115200"), QStringLiteral("--bootloader")});
        QVERIFY(writeFile(file(QStringLiteral("fw.bin")), firmwareFile(66)));
        CliRun run = cli({QStringLiteral("--speed"), QStringLiteral("115200"), QStringLiteral("firmware"),
                          file(QStringLiteral("fw.bin"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Загружен файл v. 4.1.7 - 20190505")));
        QVERIFY(run.err.contains(QStringLiteral("Обновление ПО датчика завершено успешно!")));
        const QJsonObject boot = m_sim->state(3).value(QStringLiteral("boot")).toObject();
        QVERIFY(boot.value(QStringLiteral("imageComplete")).toBool());
        // The file has 66 blocks, and the last is the trailer with version and checksum, which is
        // not part of the image. 65 blocks of 64 bytes, 4160 in all, must have arrived.
        QCOMPARE(boot.value(QStringLiteral("imageSize")).toInt(), 65 * 64);

        // 0x41 is the command that carries a block, so the start succeeds and the first block
        // fails. The message has to name the block, counted from 1.
        m_sim->control(QStringLiteral("refuse 0x41 1"));
        run = cli({QStringLiteral("--speed"), QStringLiteral("115200"), QStringLiteral("firmware"),
                   file(QStringLiteral("fw.bin"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Ошибка отправки блока 1")));
    }

    // The bootloader's start is no fast exchange: a sensor that is silent while it switches to its
    // bootloader is expected, and --fast says nothing of falling back.
    void fastFirmwareUpdateTellsNoFallback_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("healthy sensor") << QString();
        // The silence is limited to the start command 0x40 and to its first use. The tool has to
        // repeat the start without blaming the fast exchange; in the next row it takes three
        // repeats.
        QTest::newRow("silent to the first start while it switches")
            << QStringLiteral("fault silence count=1 cmd=0x40");
        QTest::newRow("silent to the first three starts") << QStringLiteral("fault silence count=3 cmd=0x40");
    }
    void fastFirmwareUpdateTellsNoFallback() {
        QFETCH(QString, fault);
        // No bootloader option here: the sensor runs its normal program and must be brought into
        // the bootloader first, which is when the silence falls.
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:115200")});
        if (!fault.isEmpty())
            QCOMPARE(m_sim->control(fault), QStringLiteral("OK"));
        QVERIFY(writeFile(file(QStringLiteral("fw.bin")), firmwareFile(66)));
        const CliRun run = cli({QStringLiteral("--fast"), QStringLiteral("--speed"), QStringLiteral("115200"),
                                QStringLiteral("firmware"), file(QStringLiteral("fw.bin"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Обновление ПО датчика завершено успешно!")),
                 qPrintable(run.err));
        // The missing reply is no sign of a slow transceiver. A fallback told here would send the
        // user looking for a fault in the wiring during a healthy update.
        QVERIFY2(!run.err.contains(QStringLiteral("быстрый обмен выключен")), qPrintable(run.err));
        QCOMPARE(m_sim->state(3)
                     .value(QStringLiteral("boot"))
                     .toObject()
                     .value(QStringLiteral("imageSize"))
                     .toInt(),
                 65 * 64);
    }

    void passwords() {
        startSim();
        CliRun run = cli({QStringLiteral("password"), QStringLiteral("change"), QStringLiteral("4321")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Новый пароль сохранен!")));
        // The simulator shows its password in the state, so the change is checked at the sensor
        // and not by a second run with the new password.
        QCOMPARE(m_sim->state(3).value(QStringLiteral("password")).toString(), QStringLiteral("4321"));

        // A wrong master password has a message of its own, different from the one for the user's
        // password, and the password set above stays in force for the next step.
        run = cli({QStringLiteral("password"), QStringLiteral("master-reset"), QStringLiteral("1111")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Неверный мастер-пароль")));

        run = cli({QStringLiteral("password"), QStringLiteral("master-reset"), QStringLiteral("1234")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Пароль пользователя сброшен")));
        QVERIFY(m_sim->state(3).value(QStringLiteral("password")).toString() != QStringLiteral("4321"));
        // No password is given, so the tool uses its default. That the write succeeds shows what
        // the reset has put in place of the changed one, which the comparison above leaves open.
        run = cli({QStringLiteral("set"), QStringLiteral("interval=9")}); // the factory password works again
        QCOMPARE(run.exitCode, 0);
    }

    void restartAndFactoryReset() {
        startSim({QStringLiteral("--sensor"), QStringLiteral("3:115200")});
        // The counter of starts is the trace a restart leaves in the sensor. The message alone
        // would show no more than that the command was sent.
        const int starts = m_sim->state(3).value(QStringLiteral("powerOnCount")).toInt();
        CliRun run = cli({QStringLiteral("--speed"), QStringLiteral("115200"), QStringLiteral("restart")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Команда на перезагрузку отправлена")));
        QCOMPARE(m_sim->state(3).value(QStringLiteral("powerOnCount")).toInt(), starts + 1);

        // The sensor is reached at 115200 and has 19200 after the reset, the factory's speed. The
        // tool must change its own speed in between to enter the reset in the log; the record of
        // kind 10 proves that it did.
        run = cli({QStringLiteral("--speed"), QStringLiteral("115200"), QStringLiteral("factory-reset")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Сброс настроек - ОК!")));
        const QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("baud")).toInt(), 19200);
        QCOMPARE(newestRecord(state).mid(20, 2), QStringLiteral("10")); // stamped at 19200
    }

    void analogSerialNumberDelta() {
        startSim();
        // Values at the edge of what is allowed: 5500 is the highest supply voltage. The three
        // numbers are all different, so two of them stored in each other's place would show.
        CliRun run = cli({QStringLiteral("analog"), QStringLiteral("5500"), QStringLiteral("1000"),
                          QStringLiteral("4000")});
        QCOMPARE(run.exitCode, 0);
        QJsonObject state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("dacVdd")).toInt(), 5500);
        QCOMPARE(state.value(QStringLiteral("dacVMin")).toInt(), 1000);
        QCOMPARE(state.value(QStringLiteral("dacVMax")).toInt(), 4000);
        QCOMPARE(newestRecord(state).mid(20, 2), QStringLiteral("0D"));

        run = cli({QStringLiteral("serial-number"), QStringLiteral("42")});
        QCOMPARE(run.exitCode, 0);
        // The message gives the number as read back with nine digits, while the state below holds
        // it as a plain number.
        QVERIFY(run.err.contains(QStringLiteral("Текущий S/N: 000000042")));
        run = cli({QStringLiteral("delta"), QStringLiteral("77")});
        QCOMPARE(run.exitCode, 0);
        state = m_sim->state(3);
        QCOMPARE(state.value(QStringLiteral("serialNumber")).toInt(), 42);
        QCOMPARE(state.value(QStringLiteral("deltaStab")).toInt(), 77);
    }
};

// Provides main() with a QCoreApplication and no graphics, so the test runs without a display; the
// runs start orsa-cli as a process of its own. QProcess and the repeated checks need the
// application object's event handling. The moc file included below belongs to the class above,
// which is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
