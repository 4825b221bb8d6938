/*
 * Keeps the tool's command table and builds the help text from it. Commands() makes one constant
 * list on first use, pairing each command's name with its synopsis, its description and the
 * function that carries it out. FindCommand() looks a name up in that list, and HelpText() walks
 * the same list after the fixed options text, so an entry added to the table can be found and is
 * described in the help without further changes here. Both hand out or read the one shared list,
 * which does not change once built.
 */
#include "CliCommands.h"

#include "TareGenerateArgs.h"

namespace orsa::cli {

namespace {

// The part of the help that comes before the commands. It is plain text that nothing checks
// against the code, so the defaults, ranges and exit statuses it names have to be edited by hand
// when the behaviour changes. Descriptions start at column 20, and continuation lines carry 20
// spaces to match. The text ends with the "Commands:" heading and a line break because HelpText()
// appends the first command straight after it. Keep it to ASCII, since HelpText() converts it byte
// by byte as Latin-1.
const char *const kOptionsHelp =
    "Usage: orsa-cli [options] COMMAND [ARGS...]\n"
    "Configures an ORSA fuel-level sensor on a serial port.\n"
    "\n"
    "Options:\n"
    "  --port P          serial port (a name such as ttyUSB0, or a path); default $ORSA_PORT.\n"
    "                    Given several times, the command runs on every port at once, each on a\n"
    "                    link of its own: every line of output starts with its port (\"P: \"),\n"
    "                    --json gives an array of one object per port, and the exit status is the\n"
    "                    worst of them\n"
    "  --speed BAUD      line speed of the sensor: 9600, 19200 (default), 38400, 57600, 115200\n"
    "  --address A       network address 0..254; default 255: whichever sensor answers, whose own\n"
    "                    address is then used\n"
    "  --password PWD    settings password (4 bytes) for the commands that change the sensor;\n"
    "                    default the factory password (FactoryPassword of ./Form.ini, else 0000)\n"
    "  --fast            fast exchange: a reply ends as soon as it is complete, and the pause\n"
    "                    after it is --turnaround; after a lost or faulty reply the tool goes back\n"
    "                    to the protocol's timing (a reading request is sent once more). For a bench\n"
    "                    of known sensors; leave it off for an unknown sensor\n"
    "  --turnaround MS   with --fast: pause after each reply, 2..1000 ms (default 15, the\n"
    "                    protocol's)\n"
    "  --lang ru|en      language of the messages; default the system's (LANGUAGE, LC_ALL,\n"
    "                    LC_MESSAGES, LANG): Russian for a Russian locale, else English\n"
    "  --json            results as one JSON object on standard output: the results, \"command\",\n"
    "                    \"exit\" and \"messages\", each {\"kind\": K, \"text\": T} with K 0 success,\n"
    "                    1 error, 2 information, 3 bad usage (\"usage\" then holds the synopsis).\n"
    "                    A command that fails gives the object without results\n"
    "  --verbose         the port log on standard error\n"
    "  --engineer NAME   the engineer the service history records the changes under; default\n"
    "                    Engineer of [History] in ./Form.ini\n"
    "  --history URL     a shared service history, postgresql://USER@HOST[:PORT]/DATABASE; default\n"
    "                    Url of [History] in ./Form.ini. Without it, or while the server does not\n"
    "                    answer, entries are kept in this user's history file and sent when it does\n"
    "  --help            this text\n"
    "  --version         the version of the program\n"
    "\n"
    "Every command but ports and search first identifies the sensor. Status messages go to standard\n"
    "error, results to standard output; a command that fails gives no results and leaves its FILE\n"
    "as it was (only live readings and the sensors found are printed as they come). Long operations\n"
    "show their progress on standard error when it is a terminal. Exit status: 0 success, 1 the\n"
    "sensor refused or did not answer, or the results could not all be written to standard output\n"
    "(a full disk, for one), 2 bad usage or bad input (nothing was sent).\n"
    "\n"
    "Commands:\n";

// Shifts a command's description six columns right, so that it stands under its synopsis, which
// HelpText() shifts by two. The text is cut at its line breaks, each piece gets the spaces, and
// the pieces are joined again: "a\nb" becomes six spaces and "a", a line break, six spaces and
// "b". Empty pieces are kept, so a description ending in a line break would add a line of nothing
// but spaces, and an empty one gives six spaces.
QString indent(const QString &text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // The loop variable has to be a reference: the spaces are put into the list's own strings, and
    // with a copy the join below would return the text unchanged.
    for (QString &line : lines)
        line.prepend(QStringLiteral("      "));
    // The line break goes between the lines only, not after the last; HelpText() adds that one,
    // which keeps one command's description from running into the next synopsis.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The table is a local static, so it is built on the first call, once even if several threads make
// that call together, and stays until the program ends. References to it and pointers to its
// entries may therefore be kept. Building it on demand also lets the "tare" entry call
// GenerateSynopsis() for the second part of its synopsis, without depending on the order in which
// static objects of different source files are set up.
const QList<CliCommand> &Commands() {
    // The order of the entries is the order of the help. Names must be unique, because
    // FindCommand() stops at the first match and a second entry of the same name could not be
    // reached. Description lines are broken by hand and nothing wraps them again, so leave room
    // for the six columns that indent() adds, and put no line break at the end. A synopsis is not
    // passed through indent(): a second line in it has to bring its own leading spaces. "ports"
    // and "history" set the last field to false; the other entries leave it at its default.
    static const QList<CliCommand> commands{
        {QStringLiteral("ports"), QStringLiteral("ports"),
         QStringLiteral("Lists the serial ports of this PC (and those given with --port)."), RunPorts, false},
        {QStringLiteral("search"), QStringLiteral("search [--range A-B [--quick]]"),
         QStringLiteral("Finds sensors on --port at each of the five line speeds: by one broadcast request,\n"
                        "or by asking every address A..B (0..254). Lists at most eight, as\n"
                        "\" n. PORT : ADDRESS : SPEED \".\n"
                        "--quick: one broadcast per speed first; the range is asked only at the speeds\n"
                        "where something answered, with a shorter wait where the sensors answer fast.\n"
                        "Finds the same sensors as long as each one answers the broadcast."),
         RunSearch},
        {QStringLiteral("info"), QStringLiteral("info"),
         QStringLiteral("Shows the settings, serial number, firmware, pull-up, calibration, tare table size\n"
                        "and stability delta."),
         RunInfo},
        {QStringLiteral("live"), QStringLiteral("live [--count N]"),
         QStringLiteral("Reads level N, frequency F, temperature and raw frequency N times (default 1),\n"
                        "once a second."),
         RunLive},
        {QStringLiteral("set"), QStringLiteral("set KEY=VALUE..."),
         QStringLiteral(
             "Changes settings: address=0..254, speed=9600|19200|38400|57600|115200,\n"
             "mode=0..2 (0 no output, 1 binary, 2 character), interval=0..60 (s),\n"
             "filter=1..60 (s), freqmax=500..2047 (Hz), pullup=on|off. The address goes first;\n"
             "then only what differs from the sensor is written, in the order speed, interval,\n"
             "filter and freqmax, mode, pullup. After a speed change the tool talks at the new speed."),
         RunSet},
        {QStringLiteral("calibrate"), QStringLiteral("calibrate empty|full|reset"),
         QStringLiteral("Calibrates at the present level on an empty or a full tank, or resets both points."),
         RunCalibrate},
        {QStringLiteral("calibrate-manual"), QStringLiteral("calibrate-manual empty|full HZ"),
         QStringLiteral("Sets the calibration frequency of a point by hand."), RunCalibrateManual},
        {QStringLiteral("tare"),
         QStringLiteral("tare read FILE | tare write FILE | tare clear | tare use on|off |\n") +
             GenerateSynopsis(),
         QStringLiteral(
             "read: saves the sensor's tare table to FILE; write: writes the table of FILE to the\n"
             "sensor (1..128 rows, volumes and values rising); clear: deletes the sensor's table;\n"
             "use: switches the conversion by the table on or off.\n"
             "FILE by extension: read saves .csv, .txt or .xls (a name without one gets .csv); write\n"
             "takes .csv, .txt, .xls, .xlsx or .ods. A text table has one row \"volume;value\" per\n"
             "line (\";\" \",\" or a tab); the program's export (\"№\", volume, value under a\n"
             "header) is taken too. The file is read whole - headings skipped, blank lines skipped,\n"
             "numbers 0..65535, at most 128 rows - or refused with the row at fault, and nothing is\n"
             "sent.\n"
             "generate: calculates a table from the tank's shape and writes it to FILE for write:\n"
             "rectangular (--length, --width, --height), vertical cylinder (--diameter, --height) or\n"
             "horizontal cylinder with flat ends (--diameter, --length), sizes inside in mm; --probe\n"
             "the probe's measuring length and --offset its lower end above the bottom (mm, default\n"
             "0); --dead litres below the probe the shape leaves out (default 0); --rows 2..128\n"
             "(default 20). Rows are spread evenly over the probe's reach, N from 30 at its lower\n"
             "end to 4095 at its upper end, volumes in whole litres. Needs no sensor."),
         RunTare},
        {QStringLiteral("profile"),
         QStringLiteral("profile save FILE | profile apply FILE [--with-address [--force]]"),
         QStringLiteral(
             "save: writes the sensor's settings (speed, mode, interval, filter, freqmax, pullup),\n"
             "its address and its tare table to FILE, a JSON text (\"format\": \"orsa-sensor-profile\",\n"
             "\"version\": 1); apply: checks FILE whole (a bad file: exit 2, nothing sent), then, with\n"
             "the password accepted, writes what differs in the order of set (the address only with\n"
             "--with-address) and the table last, and lists what it changed. A profile without table\n"
             "rows leaves the sensor's table alone. --with-address refuses (exit 2, nothing sent) when\n"
             "another sensor answers at the profile's address, unless --force."),
         RunProfile},
        {QStringLiteral("history"),
         QStringLiteral("history list|show ID|export FILE.csv|profile ID FILE.json"),
         QStringLiteral(
             "The service history: every change this program and orsa-configurator made to a sensor, with\n"
             "its time, engineer, PC, port, serial number, result and each value before and after (kept\n"
             "in the user's data folder, or on the --history server). list: the entries, newest first,\n"
             "of one serial number, a period (DATE is YYYY-MM-DD, local time) or an operation; show: one\n"
             "entry whole; export: the entries as CSV; profile: the sensor's settings and tare table as\n"
             "of that entry, as a profile file for profile apply on a replacement sensor. A command that\n"
             "changes a sensor records its entry; an entry that cannot be saved is told on standard error\n"
             "and the command's exit status stays its own.\n"
             "list and export take [--serial N] [--since DATE] [--until DATE] [--operation OP]; list and\n"
             "show take --json."),
         RunHistory, false},
        {QStringLiteral("passport"),
         QStringLiteral("passport FILE.pdf [--vehicle TEXT] [--tank TEXT] [--engineer TEXT]"),
         QStringLiteral(
             "Writes the sensor's passport as a PDF: serial number, firmware, address, speed,\n"
             "settings, calibration, the tare table, the change-log summary and last changes, the date,\n"
             "and the vehicle, tank and engineer given (blank lines to fill in by hand otherwise)."),
         RunPassport},
        {QStringLiteral("log"), QStringLiteral("log [--out FILE]"),
         QStringLiteral("Reads the sensor's change log and prints it; with --out, saves it to FILE instead\n"
                        "(UTF-8, CR LF line ends). With --json: \"summary\" and \"records\", each with\n"
                        "number, time, pcId, type, description and its fields."),
         RunLog},
        {QStringLiteral("firmware"), QStringLiteral("firmware FILE.bin"),
         QStringLiteral("Checks the firmware file and sends it to the sensor's bootloader."), RunFirmware},
        {QStringLiteral("password"), QStringLiteral("password change NEW | password master-reset MASTER"),
         QStringLiteral(
             "change: sets the settings password to NEW (4 bytes; --password gives the current one);\n"
             "master-reset: resets it to the factory password with the 4-digit master password."),
         RunPassword},
        {QStringLiteral("restart"), QStringLiteral("restart"), QStringLiteral("Restarts the sensor."),
         RunRestart},
        {QStringLiteral("factory-reset"), QStringLiteral("factory-reset"),
         QStringLiteral("Returns the sensor to its factory settings (it then answers at 19200 baud)."),
         RunFactoryReset},
        {QStringLiteral("analog"), QStringLiteral("analog VDD VMIN VMAX"),
         QStringLiteral(
             "Sets the analog output in mV: supply VDD 4500..5500, VMIN for an empty and VMAX for\n"
             "a full tank, VMIN < VMAX < VDD, VMAX - VMIN >= 1000."),
         RunAnalog},
        {QStringLiteral("serial-number"), QStringLiteral("serial-number N"),
         QStringLiteral("Writes the sensor's serial number (0..4294967295)."), RunSerialNumber},
        {QStringLiteral("delta"), QStringLiteral("delta N"),
         QStringLiteral("Writes the stability delta of the calibration (0..65535)."), RunDelta},
    };
    // Returned by constant reference, so callers share the list instead of copying it, and walking
    // it cannot make the list detach and move its entries.
    return commands;
}

// Compares the whole name, with case: "calibrate" does not match "calibrate-manual", and neither
// "calib" nor "Info" matches anything. The result points into the shared table, so the caller must
// not delete it, and it stays valid for the rest of the run.
const CliCommand *FindCommand(const QString &name) {
    // Taken by reference because the address of the entry is returned; the address of a copy made
    // for the loop would be dangling as soon as the function returned.
    for (const CliCommand &command : Commands())
        if (command.name == name)
            return &command;
    // An unknown or empty name ends here, as no entry has an empty name. Callers have to test for
    // null before using the result.
    return nullptr;
}

// Puts the whole help together anew at each call: first the options text, then every command in
// table order. The first call of this function or of FindCommand(), whichever comes earlier, also
// builds the table.
QString HelpText() {
    // Latin-1 turns each byte into one character, which is right for the ASCII text above; a UTF-8
    // letter there would come out as two or more wrong characters. The command descriptions do not
    // have this limit, being QString literals, and the one of "tare" does contain "№".
    QString text = QString::fromLatin1(kOptionsHelp);
    // Each command gives its synopsis shifted by two columns, a line break, its description
    // shifted by six and another line break. For "restart" that is two spaces and "restart" on one
    // line, then six spaces and "Restarts the sensor." on the next. No blank line separates the
    // commands; the difference in indentation alone shows where one begins.
    for (const CliCommand &command : Commands())
        text += QStringLiteral("  ") + command.synopsis + QLatin1Char('\n') + indent(command.help) +
                QLatin1Char('\n');
    // The text already ends with a line break, from the last command, so printing it needs no
    // further one.
    return text;
}

} // namespace orsa::cli
