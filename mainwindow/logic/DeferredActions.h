#pragma once

// Numbers of the actions that a handler defers to the sequencer while the port is busy. Each number
// is queued only by the handler that the sequencer later runs for it. The numbers are internal.

namespace orsa {

enum DeferredAction : int {
    ActNone = 0,
    // Page handlers, in menu order: the action of page p is p + 1.
    ActGeneral = 1,           // MBtnGeneralClick
    ActCalib = 2,             // MBtnCalibClick
    ActTarir = 3,             // MBtnTarirClick
    ActLog = 4,               // MBtnLogClick
    ActService = 5,           // MBtnServiceClick
    ActConfig = 6,            // MBtnConfigClick
    ActTarirLog = 7,          // MBtnTarirLogClick
    ActPwdCheck = 8,          // MBtnPwdCheckClick
    ActNewAddr = 9,           // MBtnNewAddrClick
    ActParamSave = 10,        // MBtnParamSaveClick
    ActDevSel = 11,           // MBtnDevSelClick
    ActCalibReset = 12,       // MBtnCalibResetClick
    ActCalibEmpty = 13,       // MBtnCalibEmptyClick
    ActCalibFull = 14,        // MBtnCalibFullClick
    ActGetTarTbl = 15,        // MBtnGetTarTblClick
    ActClearTarTblPC = 16,    // MBtnClearTarTblPCClick
    ActClearTarTblDUT = 17,   // MBtnClearTarTblDUTClick
    ActTarTblWrite = 18,      // MBtnTarTblWriteClick
    ActTarirAdd = 19,         // MBtnTarirAddClick
    ActTarirExport = 20,      // MBtnTarirExportClick
    ActTarirImport = 21,      // MBtnTarirImportClick
    ActNewSN = 22,            // MBtnNewSNClick
    ActUseTarTbl = 23,        // ChBoxUseTarTblCh
    ActCalibFullManual = 24,  // LbCalibFullValueClick on LbCalibFullValue
    ActCalibEmptyManual = 25, // LbCalibFullValueClick on LbCalibEmptyValue
    ActLast = ActCalibEmptyManual,
};

// The seven page handlers skip their work, and do not queue, while a long transfer runs.
constexpr bool IsPageAction(int action) {
    return action >= ActGeneral && action <= ActTarirLog;
}

constexpr bool IsDeferredAction(int action) {
    return action >= ActGeneral && action <= ActLast;
}

} // namespace orsa
