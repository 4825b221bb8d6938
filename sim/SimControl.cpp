/*
 * Turns one line of text into an action on the simulated bus and returns the answer: OK, JSON, the
 * usage text, or ERR with a reason. The line is split into words, the first word picks a handler,
 * and the handler checks its arguments and then reaches the sensors through the bus, whose lock is
 * held while their state is read or changed. A fill outlasts its command: it records a frequency
 * range per sensor, and repeated tick calls move the sensors along it. The fill's own fields are
 * used outside the bus lock, so execute and tick must not run at the same time.
 */
#include "SimControl.h"

#include "FillProfile.h"
#include "StateJson.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace orsa::sim {

namespace {

const std::string kOk = "OK";

std::string err(const std::string &reason) {
    return "ERR " + reason;
}

// Reads two digits per byte, so "01ff" gives 1 and 255; empty text or an odd number of digits is
// refused. A bad pair can leave bytes partly filled, so the result counts only when this returns
// true.
bool parseHex(const std::string &text, Bytes &bytes) {
    if (text.empty() || text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        long long value;
        if (!ParseInteger("0x" + text.substr(i, 2), 0, 255, value))
            return false;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

using Setter = std::function<bool(SensorState &, const std::string &)>;

// Builds a setter for a number held directly in SensorState. The bounds must fit the field's type,
// because the cast would silently cut off anything larger. The lambda captures by value, since it
// outlives this call in the static table. A refused value leaves the field as it was.
template <typename Field> Setter numberSetter(Field SensorState::*field, long long low, long long high) {
    return [=](SensorState &state, const std::string &text) {
        long long value;
        if (!ParseInteger(text, low, high, value))
            return false;
        state.*field = static_cast<Field>(value);
        return true;
    };
}

// Works like numberSetter, but for fields one level down in state.output, which a pointer to a
// SensorState member can't reach.
template <typename Field> Setter outputSetter(Field OutputSettings::*field, long long low, long long high) {
    return [=](SensorState &state, const std::string &text) {
        long long value;
        if (!ParseInteger(text, low, high, value))
            return false;
        state.output.*field = static_cast<Field>(value);
        return true;
    };
}

// Takes a function that returns a reference instead of a member pointer, so one helper serves
// flags at different depths, such as stable, output.pullUp and boot.active. Only 0 and 1 are
// accepted.
Setter flagSetter(const std::function<bool &(SensorState &)> &field) {
    return [=](SensorState &state, const std::string &text) {
        long long value;
        if (!ParseInteger(text, 0, 1, value))
            return false;
        field(state) = value == 1;
        return true;
    };
}

Setter passwordSetter(Password SensorState::*field) {
    return [=](SensorState &state, const std::string &text) { return ParsePassword(text, state.*field); };
}

// The keys of the set command, built once on the first call. Many bounds follow the width of the
// field or its wire format, not what a sensor would accept in a request, so a test can preset odd
// states. Changing address takes effect at once: after "set 1 address 2" the sensor is found under
// 2, and if two sensors share an address, withSensor reaches only the first.
const std::map<std::string, Setter> &setters() {
    static const std::map<std::string, Setter> table{
        {"rawfreq", numberSetter(&SensorState::rawFreq, 0, 0xFFFFFFFFLL)},
        {"temperature", numberSetter(&SensorState::temperature, -128, 127)},
        {"stable", flagSetter([](SensorState &s) -> bool & { return s.stable; })},
        {"address", numberSetter(&SensorState::address, 0, 254)},
        {"baud",
         [](SensorState &s, const std::string &t) {
             // Rates that are not standard terminal speeds are accepted, but 0 is not: it is what
             // BaudFromSpeed returns for an unknown speed.
             long long v;
             if (!ParseInteger(t, 1, 4000000, v))
                 return false;
             s.baud = static_cast<uint32_t>(v);
             return true;
         }},
        {"password", passwordSetter(&SensorState::password)},
        {"master", passwordSetter(&SensorState::masterPassword)},
        {"unlocked", flagSetter([](SensorState &s) -> bool & { return s.unlocked; })},
        {"calibstate", numberSetter(&SensorState::calibState, 0, 3)},
        {"caliberror", numberSetter(&SensorState::calibError, 0, 255)},
        {"freqempty", numberSetter(&SensorState::freqEmpty, 0, 0xFFFFFF)},
        {"freqfull", numberSetter(&SensorState::freqFull, 0, 0xFFFFFF)},
        {"outmode", outputSetter(&OutputSettings::outMode, 0, 255)},
        {"outinterval", outputSetter(&OutputSettings::outInterval, 0, 255)},
        {"filter", outputSetter(&OutputSettings::filterTime, 0, 255)},
        {"freqoutmax", outputSetter(&OutputSettings::freqOutMax, 0, 65535)},
        {"pullup", flagSetter([](SensorState &s) -> bool & { return s.output.pullUp; })},
        {"serial", numberSetter(&SensorState::serialNumber, 0, 0xFFFFFFFFLL)},
        {"delta", numberSetter(&SensorState::deltaStab, 0, 65535)},
        {"worktime", numberSetter(&SensorState::workTime, 0, 0xFFFFFF)},
        {"poweron", numberSetter(&SensorState::powerOnCount, 0, 65535)},
        {"changecount", numberSetter(&SensorState::changeCount, 0, 65535)},
        {"usetable", flagSetter([](SensorState &s) -> bool & { return s.useTable; })},
        // A count past 128 is what a damaged sensor might report; the rows stay as they are.
        {"tablerows", numberSetter(&SensorState::tableRows, 0, 255)},
        {"bootloader", flagSetter([](SensorState &s) -> bool & { return s.boot.active; })},
    };
    return table;
}

// Stops at 254 because 255 is the broadcast address, which every sensor accepts and which
// therefore can't single one out.
bool parseAddress(const std::string &text, uint8_t &address) {
    long long value;
    if (!ParseInteger(text, 0, 254, value))
        return false;
    address = static_cast<uint8_t>(value);
    return true;
}

} // namespace

// Splits on runs of whitespace, so no word is ever empty and a blank line gives an empty list.
// There is no quoting: an argument can't contain a space.
std::vector<std::string> SplitWords(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Accepts a whole number within low..high and writes value only on success. Base 0 lets the prefix
// choose the notation: "0x10" is 16, "010" is octal 8, and "08" is refused because parsing stops
// at the 8.
bool ParseInteger(const std::string &text, long long low, long long high, long long &value) {
    if (text.empty())
        return false;
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number fail.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Commas and spaces both separate arguments, so "badcrc,count=2" and "badcrc count=2" mean the
// same. The first part names the fault and the rest are key=value pairs, where a repeated key
// takes its last value. Everything goes into a local copy, so fault stays unchanged when any part
// is refused.
bool ParseFaultSpec(const std::vector<std::string> &words, FaultSpec &fault, std::string &error) {
    std::vector<std::string> parts;
    for (const std::string &word : words) {
        std::istringstream stream(word);
        for (std::string part; std::getline(stream, part, ',');)
            if (!part.empty())
                parts.push_back(part);
    }
    const auto kind = parts.empty() ? std::nullopt : ParseFaultName(parts[0]);
    if (!kind) {
        error = "unknown fault; use silence, badcrc, split, stale, drop or off";
        return false;
    }
    FaultSpec parsed;
    parsed.kind = *kind;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Without an equals sign, find returns npos and substr yields the whole part as key. The
        // value is then empty, which each parser below refuses.
        const std::size_t equals = parts[i].find('=');
        const std::string key = parts[i].substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parts[i].substr(equals + 1);
        long long number = 0;
        // Each branch tests the key and its value together, so a known key with a bad value falls
        // through to the last branch and gets the same error as an unknown key. A rate is written
        // as a fraction: "rate=1/4" stores 4 in oneIn.
        if (key == "count" && ParseInteger(value, 1, 1000000, number))
            parsed.remaining = static_cast<int>(number);
        else if (key == "gap" && ParseInteger(value, 0, 60000, number))
            parsed.splitGapMs = static_cast<int>(number);
        else if (key == "at" && ParseInteger(value, 1, 255, number))
            parsed.splitAt = static_cast<std::size_t>(number);
        else if (key == "after" && ParseInteger(value, 0, 1000000, number))
            parsed.dropAfter = static_cast<int>(number);
        else if (key == "cmd" && ParseInteger(value, 0, 255, number))
            parsed.command = static_cast<int>(number);
        else if (key == "rate" && value.rfind("1/", 0) == 0 &&
                 ParseInteger(value.substr(2), 1, 1000000, number))
            parsed.oneIn = static_cast<int>(number);
        else if (key == "seed" && ParseInteger(value, 0, 0xFFFFFFFFLL, number))
            parsed.seed = static_cast<uint32_t>(number);
        else if (!(key == "bytes" && parseHex(value, parsed.staleBytes))) {
            error = "bad fault argument " + parts[i];
            return false;
        }
    }
    fault = parsed;
    return true;
}

// This text is kept by hand, so a verb added to execute must be added here too.
const char *SimControl::usage() {
    return "commands: help | sensors | state [ADDR] | set ADDR KEY VALUE | table ADDR [VOLUME:VALUE...] | "
           "refuse CMD STATUS|silent [ADDR] | "
           "refuse off [ADDR] | allow CMD [ADDR] | fault NAME [count=N] [gap=MS] [at=N] [bytes=HEX] "
           "[after=N] [cmd=CODE] [rate=1/N] [seed=S] | "
           "fault off | fault echo [off] | drop | restore | delay MS | broadcast all|first|collide | fill "
           "SECONDS|off | quit";
}

// The caller supplies the time, and a fill started here measures its progress from it. Pass tick
// times from the same clock.
std::string SimControl::execute(const std::string &line, Clock::time_point now) {
    const Words words = SplitWords(line);
    if (words.empty())
        return err("empty command");
    const std::string &verb = words[0];
    if (verb == "help")
        return usage();
    if (verb == "sensors") {
        std::string json;
        m_bus.withSensors([&](std::vector<SensorModel> &sensors) { json = SensorListToJson(sensors); });
        return json;
    }
    if (verb == "state")
        return state(words);
    if (verb == "set")
        return set(words);
    if (verb == "table")
        return table(words);
    if (verb == "refuse" || verb == "allow")
        return refuse(words);
    if (verb == "fault")
        return fault(words);
    if (verb == "fill")
        return fill(words, now);
    if (verb == "drop" || verb == "restore")
        return port(verb);
    if (verb == "delay")
        return delay(words);
    if (verb == "broadcast")
        return broadcast(words);
    if (verb == "quit") {
        m_quit = true;
        return kOk;
    }
    return err("unknown command " + verb);
}

// Without an address this reports the sensor added first. An empty json after the call means that
// the bus has no sensors.
std::string SimControl::state(const Words &words) {
    std::string json;
    if (words.size() == 1) {
        m_bus.withSensors([&](std::vector<SensorModel> &sensors) {
            if (!sensors.empty())
                json = StateToJson(sensors.front());
        });
        return json.empty() ? err("no sensor") : json;
    }
    uint8_t address;
    if (words.size() != 2 || !parseAddress(words[1], address))
        return err("usage: state [ADDR]");
    if (!m_bus.withSensor(address, [&](SensorModel &sensor) { json = StateToJson(sensor); }))
        return err("no sensor at address " + words[1]);
    return json;
}

std::string SimControl::set(const Words &words) {
    uint8_t address;
    if (words.size() != 4 || !parseAddress(words[1], address))
        return err("usage: set ADDR KEY VALUE");
    const auto setter = setters().find(words[2]);
    if (setter == setters().end())
        return err("unknown key " + words[2]);
    // Two outcomes are kept apart: withSensor tells whether the address exists, valid whether the
    // setter took the value.
    bool valid = false;
    if (!m_bus.withSensor(address,
                          [&](SensorModel &sensor) { valid = setter->second(sensor.state(), words[3]); }))
        return err("no sensor at address " + words[1]);
    return valid ? kOk : err("bad value " + words[3]);
}

// table ADDR [VOLUME:VALUE...]: the committed table as another program may have left it, any words
// allowed (a volume of 60000 or more is what the sensor reads back as an empty row); the rows not
// given are erased, and TableRows becomes the number given.
std::string SimControl::table(const Words &words) {
    uint8_t address;
    if (words.size() < 2 || !parseAddress(words[1], address))
        return err("usage: table ADDR [VOLUME:VALUE...]");
    // The subtraction can't wrap, since the check above guarantees at least two words.
    if (words.size() - 2 > kTableCapacity)
        return err("at most 128 rows");
    // Rows start out erased and are filled from the front: "table 1 0:0 500:1200" sets rows 0 and
    // 1, leaves the other 126 at 0xFFFF and makes tableRows 2. With no rows given, the table is
    // emptied. All rows are parsed before the sensor is touched, so a bad one changes nothing.
    std::array<TableRow, kTableCapacity> rows{};
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::size_t colon = words[i].find(':');
        long long volume = 0, value = 0;
        if (colon == std::string::npos || !ParseInteger(words[i].substr(0, colon), 0, 0xFFFF, volume) ||
            !ParseInteger(words[i].substr(colon + 1), 0, 0xFFFF, value))
            return err("bad row " + words[i]);
        rows[i - 2] = TableRow{static_cast<uint16_t>(volume), static_cast<uint16_t>(value)};
    }
    // At most 128 after the check above, so it fits in a byte.
    const auto count = static_cast<uint8_t>(words.size() - 2);
    if (!m_bus.withSensor(address, [&](SensorModel &sensor) {
            sensor.state().table = rows;
            sensor.state().tableRows = count;
        }))
        return err("no sensor at address " + words[1]);
    return kOk;
}

// refuse CMD STATUS|silent [ADDR] | refuse off [ADDR] | allow CMD [ADDR]
std::string SimControl::refuse(const Words &words) {
    const bool allowing = words[0] == "allow";
    const bool allOff = !allowing && words.size() >= 2 && words[1] == "off";
    // Both the index of the optional address and the number of words without it. "refuse 6 1 2"
    // has its address at index 3, while "refuse off 2" and "allow 6 2" have it at index 2.
    const std::size_t addressAt = allowing || allOff ? 2 : 3;
    // Must come before the parsing below, which reads words[1] and words[2] without checking that
    // they exist.
    if (words.size() < addressAt || words.size() > addressAt + 1)
        return err("usage: refuse CMD STATUS|silent [ADDR] | refuse off [ADDR] | allow CMD [ADDR]");
    long long command = 0, status = 0;
    if (!allOff && !ParseInteger(words[1], 0, 255, command))
        return err("bad command code " + words[1]);
    const bool silent = !allowing && !allOff && words[2] == "silent";
    if (!allowing && !allOff && !silent && !ParseInteger(words[2], 0, 255, status))
        return err("bad status " + words[2]);
    uint8_t address = 0;
    const bool oneSensor = words.size() == addressAt + 1;
    if (oneSensor && !parseAddress(words[addressAt], address))
        return err("bad address " + words[addressAt]);
    bool found = false;
    m_bus.withSensors([&](std::vector<SensorModel> &sensors) {
        // Visits every sensor instead of using withSensor, so the command applies to all of them
        // when no address is given, and to each one that shares the address when it is.
        for (SensorModel &sensor : sensors) {
            if (oneSensor && sensor.state().address != address)
                continue;
            found = true;
            const auto code = static_cast<uint8_t>(command);
            if (allOff)
                sensor.allowAll();
            else if (allowing)
                sensor.allow(code);
            else if (silent)
                sensor.ignore(code);
            else
                sensor.refuse(code, static_cast<uint8_t>(status));
        }
    });
    return found ? kOk : err("no sensor at address " + words[addressAt]);
}

std::string SimControl::fault(const Words &words) {
    // The echo is the adapter's, not a spoilt reply: it stays on beside the other faults.
    if (words.size() >= 2 && words[1] == "echo") {
        if (words.size() > 3 || (words.size() == 3 && words[2] != "off"))
            return err("usage: fault echo [off]");
        m_bus.setEcho(words.size() == 2);
        return kOk;
    }
    // Starts from defaults on each command, so no argument of an earlier fault carries over.
    FaultSpec spec;
    std::string error;
    if (!ParseFaultSpec(Words(words.begin() + 1, words.end()), spec, error))
        return err(error);
    m_bus.setFault(spec);
    return kOk;
}

std::string SimControl::fill(const Words &words, Clock::time_point now) {
    if (words.size() == 2 && words[1] == "off") {
        stopFill();
        return kOk;
    }
    // At least one second, because tick treats a duration of zero or less as no fill.
    long long seconds;
    if (words.size() != 2 || !ParseInteger(words[1], 1, 86400, seconds))
        return err("usage: fill SECONDS|off");
    startFill(static_cast<double>(seconds), now);
    return kOk;
}

// execute passes only "drop" or "restore", so anything that is not a drop is a restore.
std::string SimControl::port(const std::string &verb) {
    if (verb == "drop") {
        m_bus.drop();
        return kOk;
    }
    std::string error;
    return m_bus.restore(&error) ? kOk : err(error);
}

// Sets the pause of the bus as a whole; a sensor added with a delay of its own keeps that one.
std::string SimControl::delay(const Words &words) {
    long long ms;
    if (words.size() != 2 || !ParseInteger(words[1], 0, 10000, ms))
        return err("usage: delay MS");
    m_bus.setReplyDelay(static_cast<int>(ms));
    return kOk;
}

std::string SimControl::broadcast(const Words &words) {
    BroadcastMode mode;
    if (words.size() != 2 || !ParseBroadcastMode(words[1], mode))
        return err("usage: broadcast all|first|collide");
    m_bus.setBroadcastMode(mode);
    return kOk;
}

// Records each sensor's range once, in bus order, so a calibration changed during the fill does
// not bend its course. Starting again replaces the running fill.
void SimControl::startFill(double seconds, Clock::time_point now) {
    m_fillSeconds = seconds;
    m_fillStart = now;
    m_fillRanges.clear();
    m_bus.withSensors([&](std::vector<SensorModel> &sensors) {
        for (const SensorModel &sensor : sensors) {
            // Frequency falls as the tank fills, so a usable calibration needs both state bits (3)
            // and an empty frequency above the full one. Equal or reversed values use the default
            // range even with both bits set.
            const SensorState &state = sensor.state();
            // An uncalibrated sensor fills over the span of a typical probe.
            const bool calibrated = state.calibState == 3 && state.freqEmpty > state.freqFull;
            m_fillRanges.push_back(calibrated ? FillRange{state.freqEmpty, state.freqFull}
                                              : FillRange{100000, 80000});
        }
    });
    // Applies the starting point at once instead of waiting for the next tick. It must stay
    // outside the lambda above: tick takes the bus lock itself, and that mutex is not recursive.
    tick(now);
}

void SimControl::tick(Clock::time_point now) {
    if (m_fillSeconds <= 0)
        return;
    // Measured from the start of the fill and not added up per call, so late or uneven ticks cause
    // no drift.
    const double elapsed = std::chrono::duration<double>(now - m_fillStart).count();
    m_bus.withSensors([&](std::vector<SensorModel> &sensors) {
        // Ranges are matched to sensors by index; a sensor without a recorded range is left alone.
        for (std::size_t i = 0; i < sensors.size() && i < m_fillRanges.size(); ++i) {
            const FillPoint point = FillAt(elapsed, m_fillSeconds, m_fillRanges[i].from, m_fillRanges[i].to);
            // Overwrites both values on each tick, so a rawfreq or stable set by command during a
            // fill lasts only until the next one.
            sensors[i].state().rawFreq = point.freq;
            sensors[i].state().stable = point.stable;
        }
    });
}

} // namespace orsa::sim
