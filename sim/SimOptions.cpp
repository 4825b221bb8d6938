/*
 * Turns the argument list into a SimOptions in two passes. The first walks the arguments in order,
 * writing bus-wide settings straight into the options while sensor specs, passwords and the
 * bootloader flag wait in a Collected. The second parses the sensor specs and gives each sensor
 * the shared passwords and flag, so --password works whether it comes before or after --sensor.
 * The first error ends the parse and is returned as text, and the options may then be partly
 * filled. Integers and fault specs go through the parsers declared in SimControl.h.
 */
#include "SimOptions.h"

#include "SimControl.h"
#include "codec/Commands.h"

#include <cstdlib>

namespace orsa::sim {

namespace {

// ADDR[:BAUD[:DELAY_MS]]
std::optional<std::string> parseSensor(const std::string &text, SimSensor &sensor) {
    // For "7:9600:20" the colons are at 1 and 6, giving address 7, speed 9600 and delay 20.
    const std::size_t colon = text.find(':');
    // Without a first colon the npos is carried over, so both optional fields below are skipped
    // and keep their defaults.
    const std::size_t secondColon = colon == std::string::npos ? colon : text.find(':', colon + 1);
    long long address, baud = 19200, delay = -1;
    // With no colon, substr(0, npos) takes the whole text as the address.
    if (!ParseInteger(text.substr(0, colon), 0, 254, address))
        return "bad sensor address in " + text;
    // With no second colon the count computed from npos is still huge, and substr clips it to the
    // end of the text. The range check runs first, so the value fits uint32_t before SpeedCode
    // sees it; a speed with code 0 is refused.
    if (colon != std::string::npos &&
        (!ParseInteger(text.substr(colon + 1, secondColon - colon - 1), 1, 4000000, baud) ||
         SpeedCode(static_cast<uint32_t>(baud)) == 0))
        return "bad line speed in " + text + " (9600, 19200, 38400, 57600 or 115200)";
    // The default of -1 lies outside the accepted range, so an explicit delay, even 0, stays
    // distinct from "use the bus's delay".
    if (secondColon != std::string::npos && !ParseInteger(text.substr(secondColon + 1), 0, 10000, delay))
        return "bad reply delay in " + text + " (0..10000 ms)";
    // The sensor is written only after every field has passed, and the ranges above make these
    // casts lossless.
    sensor.config.address = static_cast<uint8_t>(address);
    sensor.config.baud = static_cast<uint32_t>(baud);
    sensor.replyDelayMs = static_cast<int>(delay);
    return std::nullopt;
}

// Settings that cannot be applied until all arguments are read. A password not given stays empty
// and is handed to the sensor configuration that way.
struct Collected {
    std::vector<std::string> sensors;
    std::string password, master;
    bool bootloader = false;
};

// Stores the value of one option, in the options or in collected, or returns the error text. When
// an option other than --sensor is repeated, the last value wins.
std::optional<std::string> applyValue(const std::string &option, const std::string &value,
                                      Collected &collected, SimOptions &options) {
    long long number;
    if (option == "--sensor")
        collected.sensors.push_back(value);
    else if (option == "--link")
        options.linkPath = value;
    else if (option == "--password" || option == "--master") {
        // The size is in bytes, not characters: one accented letter in UTF-8 already takes two of
        // the four.
        if (value.size() != 4)
            return option + " needs exactly 4 bytes";
        (option == "--password" ? collected.password : collected.master) = value;
    } else if (option == "--reply-delay") {
        if (!ParseInteger(value, 0, 10000, number))
            return "bad --reply-delay " + value;
        options.replyDelayMs = static_cast<int>(number);
    } else if (option == "--turnaround") {
        if (!ParseInteger(value, 0, 10000, number))
            return "bad --turnaround " + value;
        options.turnaroundMs = static_cast<int>(number);
    } else if (option == "--fill") {
        // Zero is refused here because a fillSeconds of 0 means that no demo fill was asked for.
        if (!ParseInteger(value, 1, 86400, number))
            return "bad --fill " + value;
        options.fillSeconds = static_cast<double>(number);
    } else if (option == "--broadcast") {
        if (!ParseBroadcastMode(value, options.broadcast))
            return "bad --broadcast " + value + " (all, first or collide)";
    } else if (option == "--fault") {
        // Parsed into a local first, so options.fault is set only by a valid spec. The whole spec
        // is one argument, such as "split gap=40 count=2", hence the split into words.
        FaultSpec fault;
        std::string error;
        if (!ParseFaultSpec(SplitWords(value), fault, error))
            return error;
        options.fault = fault;
    } else {
        // Stray words end up here too, since anything the caller does not recognise is passed on
        // as an option name.
        return "unknown option " + option;
    }
    return std::nullopt;
}

// Keep this list in step with applyValue. If --link were missing here, "--link /tmp/x" would set
// an empty path and then fail on "/tmp/x" as an unknown option; only "--link=/tmp/x" would work.
bool takesValue(const std::string &option) {
    for (const char *known : {"--sensor", "--link", "--password", "--master", "--reply-delay", "--turnaround",
                              "--fill", "--broadcast", "--fault"})
        if (option == known)
            return true;
    return false;
}

} // namespace

std::string DefaultLinkPath() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // getenv returns null for an unset variable, so the pointer is tested before its first
    // character; an empty value also falls back to /tmp.
    return std::string(runtime && *runtime ? runtime : "/tmp") + "/orsa-sim";
}

// Expects a fresh SimOptions: sensors are appended, so those of an earlier parse would remain.
std::optional<std::string> ParseSimOptions(const std::vector<std::string> &args, SimOptions &options) {
    Collected collected;
    // Set before the loop so that --link can replace it.
    options.linkPath = DefaultLinkPath();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], value;
        const std::size_t equals = option.find('=');
        // Splits at the first equals sign only, so "--fault=split gap=40" yields the option
        // --fault and the value "split gap=40".
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else if (takesValue(option)) {
            if (i + 1 >= args.size())
                return option + " needs a value";
            // The next argument is consumed whatever it looks like, even if it begins with dashes.
            value = args[++i];
        }
        // Help and version only set flags; parsing goes on, so a bad argument after --help is
        // still reported as an error.
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--version")
            options.version = true;
        else if (option == "--bootloader")
            collected.bootloader = true;
        else if (option == "--echo")
            options.echo = true;
        else if (auto error = applyValue(option, value, collected, options))
            return error;
    }
    // The default sensor is written as a spec so that it takes the same path as those given by the
    // user.
    if (collected.sensors.empty())
        collected.sensors.push_back("1:19200");
    for (const std::string &text : collected.sensors) {
        SimSensor sensor;
        if (auto error = parseSensor(text, sensor))
            return error;
        sensor.config.password = collected.password;
        sensor.config.masterPassword = collected.master;
        sensor.config.bootloader = collected.bootloader;
        options.sensors.push_back(sensor);
    }
    return std::nullopt;
}

// Printed by main to standard output for --help and to standard error after a bad command line.
// The defaults and limits in the text are written by hand, so a change to SimOptions or to the
// ranges above must be repeated here.
const char *SimUsage() {
    return "Usage: orsa-sim [options]\n"
           "A simulated bus of ORSA fuel-level sensors behind a pseudo-terminal.\n"
           "\n"
           "  --sensor ADDR[:BAUD[:DELAY]]\n"
           "                         add a sensor (repeatable; default one sensor 1:19200); DELAY is\n"
           "                         this sensor's own pause before replying, in ms (default --reply-delay)\n"
           "  --link PATH            symbolic link to the port (default $XDG_RUNTIME_DIR/orsa-sim or\n"
           "                         /tmp/orsa-sim); an existing regular file is never replaced\n"
           "  --password PWD         settings password of every sensor (4 bytes, default the factory one)\n"
           "  --master PWD           master password of every sensor (4 bytes, default 1234)\n"
           "  --bootloader           the sensors start in their bootloader, waiting for firmware\n"
           "  --reply-delay MS       the sensors' pause between request and reply (default 5)\n"
           "  --turnaround MS        the sensors listen again only MS after a reply has left: a\n"
           "                         request that comes sooner is lost (default 0)\n"
           "  --fill SECONDS         demo: the tank fills step by step over SECONDS\n"
           "  --broadcast MODE       who answers a broadcast heard by several sensors: all (one after\n"
           "                         the other, default), first, collide\n"
           "  --fault SPEC           start with a line fault, e.g. \"split gap=40 count=2\" (see below)\n"
           "  --echo                 the line echoes every request ahead of the reply, as a two-wire\n"
           "                         RS-485 adapter without echo suppression does (fault echo)\n"
           "  --help                 this text\n"
           "  --version              the version of the program\n"
           "\n"
           "Prints \"READY <path>\" once serving and serves until killed or told to quit.\n"
           "Control on standard input, one command per line, one answer line on standard output:\n"
           "  help | sensors | state [ADDR] | set ADDR KEY VALUE\n"
           "  table ADDR [VOLUME:VALUE...]   the committed table, rows as given (60000 and more: empty)\n"
           "  refuse CMD STATUS|silent [ADDR] | refuse off [ADDR] | allow CMD [ADDR]\n"
           "  fault silence|badcrc|split|stale [count=N] [gap=MS] [at=N] [bytes=HEX] [cmd=CODE]\n"
           "        [rate=1/N] [seed=S]   cmd: only the replies to requests of that command code;\n"
           "                              rate: only 1 in N replies, picked by a sequence seeded by S\n"
           "                              (default 1): the same seed spoils the same replies\n"
           "  fault drop [after=N] | fault off\n"
           "  fault echo | fault echo off    the line echoes requests (beside any other fault)\n"
           "  drop | restore | delay MS | broadcast all|first|collide | fill SECONDS|off | quit\n";
}

} // namespace orsa::sim
