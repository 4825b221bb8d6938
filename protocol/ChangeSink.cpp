/*
 * Gathers what an operation did to the sensor into one record and hands it to the sensor's sink
 * when the outermost scope finishes. Inner scopes report nothing themselves: they add their
 * changes and flags to the outer one, found through the sensor's m_scope. A single command is
 * followed by a CommandChange, whose destructor opens a scope and notes the success or failure
 * there.
 */
#include "ChangeSink.h"

#include "TDUT.h"

namespace orsa {

ChangeScope::ChangeScope(TDUT &sensor, ChangeOperation operation)
    : m_sensor(sensor), m_outer(sensor.m_scope) {
    m_record.operation = operation;
    if (m_outer)
        return;
    // Before anything of the operation is sent: the sink reads what it must know of the sensor. (A
    // command's record made after it ran asked it before the command.)
    if (sensor.m_sink && !sensor.m_commandEnding)
        sensor.m_sink->BeforeChange(sensor);
    // Only an outermost scope gets here, so m_outer of a scope at any depth is the outermost one.
    sensor.m_scope = this;
}

ChangeScope::~ChangeScope() {
    finish();
}

// Sets a result that finish() prefers to the noted flags. Done alone does not count as an attempt:
// without a noted command no record is made.
void ChangeScope::setOutcome(SensorOutcome outcome) {
    switch (outcome) {
    case SensorOutcome::Done:
        m_forced = ChangeResult::Done;
        break;
    case SensorOutcome::Nothing:
        m_nothing = true;
        break;
    case SensorOutcome::Refused:
        m_forced = ChangeResult::Refused;
        m_attempted = true;
        break;
    case SensorOutcome::Failed:
    case SensorOutcome::Damaged:
        // Judged by what was noted up to this call; a success noted later does not change it.
        m_forced = m_anyDone ? ChangeResult::Partial : ChangeResult::Failed;
        m_attempted = true;
        break;
    case SensorOutcome::Partial:
        m_forced = ChangeResult::Partial;
        m_attempted = true;
        break;
    }
}

// Runs once; the destructor's call after an explicit one does nothing.
void ChangeScope::finish() {
    if (m_finished)
        return;
    m_finished = true;
    if (m_outer) {
        // The outer operation records: it learns what this one did.
        m_outer->m_record.changes += m_record.changes;
        if (m_record.hasTable) {
            m_outer->m_record.hasTable = true;
            m_outer->m_record.table = m_record.table;
        }
        if (m_record.firmware)
            m_outer->m_record.firmware = m_record.firmware;
        m_outer->m_attempted |= m_attempted;
        m_outer->m_anyDone |= m_anyDone;
        m_outer->m_failed |= m_failed;
        m_outer->m_refused |= m_refused;
        return;
    }
    // Released before the early return and the sink call, so the next scope starts as an outermost
    // one.
    m_sensor.m_scope = nullptr;
    if (m_nothing || !m_attempted || !m_sensor.m_sink)
        return;
    // Without a forced result, one success and one failure give Partial; a lone refused command
    // gives Refused.
    if (m_forced)
        m_record.result = *m_forced;
    else if (!m_failed)
        m_record.result = ChangeResult::Done;
    else if (m_anyDone)
        m_record.result = ChangeResult::Partial;
    else
        m_record.result = m_refused ? ChangeResult::Refused : ChangeResult::Failed;
    m_sensor.m_sink->ChangeRecorded(m_sensor, m_record);
}

void ChangeScope::noteDone(const ValueChange &change) {
    m_record.changes.append(change);
    noteDoneWithoutValue();
}

void ChangeScope::noteDoneWithoutValue() {
    m_attempted = true;
    m_anyDone = true;
}

void ChangeScope::noteFailed(bool refused) {
    m_attempted = true;
    m_failed = true;
    // A refusal counts only while nothing has succeeded, and a later plain failure does not erase
    // it.
    m_refused |= refused && !m_anyDone;
}

TDUT::CommandChange::CommandChange(TDUT &sensor, ChangeOperation operation, const QString &key,
                                   const QString &before, const QString &after)
    : sensor(sensor), transactionsBefore(sensor.m_transactions) {
    if (sensor.m_sink && !sensor.m_scope)
        sensor.m_sink->BeforeChange(sensor);
    // Cleared so that an earlier command's refusal is not taken for this one's.
    sensor.m_guardRefused = false;
    record.operation = operation;
    if (!key.isEmpty())
        record.changes.append({key, before, after});
}

TDUT::CommandChange::~CommandChange() {
    if (!sensor.m_sink && !sensor.m_scope)
        return;
    // Nothing reached the sensor: a value refused before sending, or a transaction the busy link
    // skipped.
    if (!done && (sensor.m_transactions == transactionsBefore || sensor.Skipped()))
        return;
    sensor.m_commandEnding = true;
    ChangeScope scope(sensor, record.operation);
    sensor.m_commandEnding = false;
    if (!done) {
        scope.noteFailed(sensor.m_guardRefused);
        return;
    }
    if (record.hasTable) {
        scope.record().hasTable = true;
        scope.record().table = record.table;
    }
    // A command without a key has no value to list, yet must count as done, or finish() would drop
    // the record.
    if (record.changes.isEmpty())
        scope.noteDoneWithoutValue();
    for (const ValueChange &change : record.changes)
        scope.noteDone(change);
}

} // namespace orsa
