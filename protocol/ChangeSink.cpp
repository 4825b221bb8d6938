#include "ChangeSink.h"

#include "TDUT.h"

namespace orsa {

ChangeScope::ChangeScope(TDUT &sensor, ChangeOperation operation)
    : m_sensor(sensor), m_outer(sensor.m_scope) {
    m_record.operation = operation;
    if (!m_outer)
        sensor.m_scope = this;
}

ChangeScope::~ChangeScope() {
    finish();
}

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
        m_forced = m_anyDone ? ChangeResult::Partial : ChangeResult::Failed;
        m_attempted = true;
        break;
    case SensorOutcome::Partial:
        m_forced = ChangeResult::Partial;
        m_attempted = true;
        break;
    }
}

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
    m_sensor.m_scope = nullptr;
    if (m_nothing || !m_attempted || !m_sensor.m_sink)
        return;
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
    m_refused |= refused && !m_anyDone;
}

void TDUT::recordDone(ChangeOperation operation, const ValueChange &change) {
    if (!m_sink && !m_scope)
        return;
    ChangeScope scope(*this, operation);
    scope.noteDone(change);
}

void TDUT::recordDone(ChangeOperation operation) {
    if (!m_sink && !m_scope)
        return;
    ChangeScope scope(*this, operation);
    scope.noteDoneWithoutValue();
}

void TDUT::recordFailed(ChangeOperation operation, bool refused) {
    // A transaction skipped because the link was busy did nothing and asked nothing of the sensor.
    if ((!m_sink && !m_scope) || Skipped())
        return;
    ChangeScope scope(*this, operation);
    scope.noteFailed(refused);
}

} // namespace orsa
