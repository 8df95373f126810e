// Feature reads that fail on demand: the configured codes of a camera and the per-process shared
// record of CamSimFailFeatureReads.
#pragma once

#include "camsim/CamSim.h"
#include "camsim/SimConfig.h"

class ReadFaults {
public:
    ReadFaults() = default;
    ~ReadFaults();
    ReadFaults(const ReadFaults&) = delete;
    ReadFaults& operator=(const ReadFaults&) = delete;

    // Creates the shared record (once).
    void Open();
    // Forgets what was asked on demand.
    void Clear();
    // True when this read is to fail; uses up one read asked for on demand.
    bool Strikes(const SimCameraConfig& camera, int feature, CamSimReadKind kind);

private:
    HANDLE m_mapping = nullptr;
    CamSimReadFaultRecord* m_record = nullptr;
};
