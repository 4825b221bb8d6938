/*
 * Renders sensor state as one line of JSON text. A small chained writer appends to a string
 * stream, and a single flag in it decides whether the next item needs a comma. StateToJson opens
 * the outer object, passes that one writer through the section helpers and closes it, so the order
 * of the calls is the order of the keys. The section helpers write bare members: they need an
 * object already open and must close whatever they open themselves.
 */
#include "StateJson.h"

#include <cstdio>
#include <sstream>

namespace orsa::sim {

namespace {

// Just enough of a JSON writer for flat objects, arrays of numbers and strings.
class JsonWriter {
public:
    // The bracket is itself an item of its parent, so it may need a comma before it; its own first
    // item must not have one.
    JsonWriter &open(char bracket) {
        separate();
        m_out << bracket;
        m_first = true;
        return *this;
    }
    // No comma check here, or a closing bracket could follow a comma. Clearing the flag lets one
    // flag serve any nesting depth: once a child has closed, the parent holds at least one item.
    JsonWriter &close(char bracket) {
        m_out << bracket;
        m_first = false;
        return *this;
    }
    // The name goes out unescaped, so it must not contain quotes, backslashes or control
    // characters.
    JsonWriter &key(const char *name) {
        separate();
        m_out << '"' << name << "\":";
        m_first = true; // the value follows without a comma
        return *this;
    }
    JsonWriter &number(long long value) {
        separate();
        m_out << value;
        return *this;
    }
    JsonWriter &boolean(bool value) {
        separate();
        m_out << (value ? "true" : "false");
        return *this;
    }
    JsonWriter &string(const std::string &text) {
        separate();
        m_out << '"';
        for (unsigned char c : text) {
            if (c == '"' || c == '\\')
                m_out << '\\' << c;
            else if (c < 0x20 || c >= 0x7F)
                m_out << escaped(c);
            else
                m_out << c;
        }
        m_out << '"';
        return *this;
    }
    std::string text() const { return m_out.str(); }

private:
    static std::string escaped(unsigned char c) {
        // The escape takes six characters and the terminator, seven of these eight bytes.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
        return buffer;
    }
    void separate() {
        if (!m_first)
            m_out << ',';
        m_first = false;
    }
    std::ostringstream m_out;
    bool m_first = true;
};

std::string hex(const uint8_t *bytes, std::size_t count) {
    std::string text;
    char buffer[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
        text += buffer;
    }
    return text;
}

// Writes pairs such as [[10,250],[20,500]], or [] for a count of zero. The count is not checked
// against the container, so it must not exceed its size.
template <typename Rows> void writeRows(JsonWriter &json, const Rows &rows, std::size_t count) {
    json.open('[');
    for (std::size_t i = 0; i < count; ++i)
        json.open('[').number(rows[i].volume).number(rows[i].value).close(']');
    json.close(']');
}

// Staged rows up to the last one that holds anything.
std::size_t stagedRowCount(const SensorState &state) {
    // Searches from the end, so empty rows between filled ones are kept and positions in the
    // output still match the staging indexes. If all rows are empty the count is 0.
    std::size_t count = state.staging.size();
    while (count > 0 && state.staging[count - 1] == TableRow{})
        --count;
    return count;
}

void writeSettings(JsonWriter &json, const SensorState &state) {
    const OutputSettings &out = state.output;
    json.key("address").number(state.address).key("baud").number(state.baud);
    json.key("bootloader").boolean(state.boot.active);
    json.key("temperature").number(state.temperature).key("rawFreq").number(state.rawFreq);
    json.key("stable").boolean(state.stable);
    json.key("outMode").number(out.outMode).key("outInterval").number(out.outInterval);
    json.key("filterTime").number(out.filterTime).key("freqOutMax").number(out.freqOutMax);
    json.key("pullUp").boolean(out.pullUp);
    json.key("dacVdd")
        .number(out.dacVdd)
        .key("dacVMin")
        .number(out.dacVMin)
        .key("dacVMax")
        .number(out.dacVMax);
    json.key("password").string(std::string(state.password.begin(), state.password.end()));
    json.key("masterPassword").string(std::string(state.masterPassword.begin(), state.masterPassword.end()));
    json.key("unlocked").boolean(state.unlocked);
    json.key("serialNumber").number(state.serialNumber).key("deltaStab").number(state.deltaStab);
    json.key("fwDate").string(FirmwareDateText(state.fwDate));
    json.key("fwVersion")
        .string(std::to_string(state.fwMajor) + "." + std::to_string(state.fwMinor) + "." +
                std::to_string(state.fwBuild));
}

void writeCalibrationAndTable(JsonWriter &json, const SensorState &state) {
    json.key("calibState").number(state.calibState).key("calibError").number(state.calibError);
    json.key("freqEmpty").number(state.freqEmpty).key("freqFull").number(state.freqFull);
    json.key("useTable").boolean(state.useTable).key("tableRows").number(state.tableRows);
    json.key("table");
    // The committed rows are listed whether or not useTable is set.
    writeRows(json, state.table, state.tableRows);
    json.key("staging");
    writeRows(json, state.staging, stagedRowCount(state));
}

void writeLogAndBoot(JsonWriter &json, const SensorState &state) {
    json.key("powerOnCount").number(state.powerOnCount).key("changeCount").number(state.changeCount);
    json.key("workTime").number(state.workTime);
    // The change count may exceed the number of slots, so it is capped before it serves as an
    // index bound. Records come out by slot, which need not be by age.
    const std::size_t records = std::min<std::size_t>(state.changeCount, kLogCapacity);
    json.key("log").open('[');
    for (std::size_t i = 0; i < records; ++i)
        json.string(hex(state.log[i].data(), state.log[i].size()));
    json.close(']');
    json.key("boot").open('{');
    json.key("active").boolean(state.boot.active).key("blocks").number(state.boot.blocksReceived);
    // Only the length of the image is reported, not its bytes.
    json.key("imageSize").number(static_cast<long long>(state.boot.image.size()));
    json.key("imageComplete").boolean(state.boot.imageComplete);
    json.close('}');
}

} // namespace

// Bits 9 to 13 hold the years since 2000, bits 5 to 8 the month and bits 0 to 4 the day; the top
// two bits are ignored. For example 0x306F gives 24, 3 and 15, hence 20240315. Nothing is
// range-checked: 0 gives 20000000.
std::string FirmwareDateText(uint16_t packed) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", 2000 + ((packed >> 9) & 0x1F), (packed >> 5) & 0x0F,
                  packed & 0x1F);
    return buffer;
}

std::string StateToJson(const SensorModel &sensor) {
    const SensorState &state = sensor.state();
    JsonWriter json;
    json.open('{');
    writeSettings(json, state);
    const LevelReading level = sensor.level();
    json.key("level").open('{');
    json.key("n").number(level.n).key("f").number(level.f).key("percent").number(level.percent);
    json.close('}');
    writeCalibrationAndTable(json, state);
    writeLogAndBoot(json, state);
    json.close('}');
    return json.text();
}

std::string SensorListToJson(const std::vector<SensorModel> &sensors) {
    JsonWriter json;
    json.open('[');
    for (const SensorModel &sensor : sensors) {
        json.open('{').key("address").number(sensor.state().address);
        json.key("baud").number(sensor.state().baud).close('}');
    }
    json.close(']');
    return json.text();
}

} // namespace orsa::sim
