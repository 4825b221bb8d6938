#pragma once

// How a file or parse operation ended: reading or writing a file the user names (tare tables,
// profiles, logs, documents, firmware, catalogues) or taking text apart. It is done, or it failed
// with a message fit for the user and whether the file or what it holds is at fault. Nothing has
// reported the failure yet: the caller shows the message where its user looks (status line,
// terminal, dialog).
//
// The other convention, for the program's own sensor operations, is protocol/SensorOutcome.h: there
// the failure has been reported by the command that met it, and the outcome says only how far it got.

#include <QString>

#include <utility>

namespace orsa {

struct Outcome {
    bool ok = false;
    QString error;             // why not, for the user; empty when ok
    bool contentFault = false; // the file was read, but what it holds is at fault (a row, a value)

    explicit operator bool() const { return ok; }

    template <typename R = Outcome> static R success() {
        R result;
        result.ok = true;
        return result;
    }
    template <typename R = Outcome> static R failure(const QString &why) {
        R result;
        result.error = why;
        return result;
    }
    template <typename R = Outcome> static R contentFailure(const QString &why) {
        R result = failure<R>(why);
        result.contentFault = true;
        return result;
    }
};

// A value read from a file or parsed from text, or why there is none.
template <typename T> struct Loaded : Outcome {
    T value{};

    static Loaded success(T value) {
        Loaded result = Outcome::success<Loaded>();
        result.value = std::move(value);
        return result;
    }
    // The value, where ok.
    const T &operator*() const { return value; }
    const T *operator->() const { return &value; }

    static Loaded failure(const QString &why) { return Outcome::failure<Loaded>(why); }
    static Loaded contentFailure(const QString &why) { return Outcome::contentFailure<Loaded>(why); }
    static Loaded from(const Outcome &outcome) {
        Loaded result;
        static_cast<Outcome &>(result) = outcome;
        return result;
    }
};

// The result with the file's name before a failure's reason ("table.xls: why"), as messages about a
// file start.
template <typename R> R named(R result, const QString &fileName) {
    if (!result.ok)
        result.error = QStringLiteral("%1: %2").arg(fileName, result.error);
    return result;
}

// A value from a file as a message quotes it: its first 40 characters, and "…" when there was more.
// A damaged file's cell of a million digits must not fill the status line or the terminal.
inline constexpr qsizetype kQuotedValueMax = 40;
inline QString quotedValue(const QString &value) {
    if (value.size() <= kQuotedValueMax)
        return value;
    return value.left(kQuotedValueMax) + QChar(0x2026);
}

} // namespace orsa
