/*
 * Stands in for the program's side of a sensor object: what the object reports is appended to
 * public lists, and what it asks for is answered from public fields that a test may set
 * beforehand. Nothing is checked here; the test reads the lists afterwards.
 */
#pragma once

// A host for sensor objects under test: it keeps every report and answers with a chosen password
// and settings selection.

#include "codec/SensorDefaults.h"
#include "protocol/TDUT.h"

#include <QList>
#include <QPair>
#include <QStringList>

class RecordingHost : public orsa::IDutHost {
public:
    void StatMsg(int kind, const QString &text) override { messages.append({kind, text}); }
    QString SettingsPassword() const override { return password; }
    void MarkPasswordRefused() override { ++refusedMarks; }
    orsa::SettingsEdit CurrentSettings() const override { return settings; }
    void LiveDataShown(const orsa::LiveDataTexts &texts) override { live.append(texts); }

    QStringList texts() const {
        QStringList result;
        for (const auto &message : messages)
            result << message.second;
        return result;
    }
    // Forgets the recorded calls but keeps the password and the settings, so a test can go on with
    // the same answers.
    void clear() {
        messages.clear();
        live.clear();
        refusedMarks = 0;
    }

    QString password = orsa::CurrentSensorDefaults().factoryPassword;
    orsa::SettingsEdit settings{
        .speed = 19200, .outInterval = 2, .filterInterval = 3, .freqOutMax = 2000, .outMode = 1};
    QList<QPair<int, QString>> messages;
    QList<orsa::LiveDataTexts> live;
    int refusedMarks = 0;
};
