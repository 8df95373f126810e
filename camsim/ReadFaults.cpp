/*
 * Decides whether a simulated feature read fails. It checks the camera's static code lists first,
 * then a shared-memory record for the process. The record holds a remaining count, a kind mask and
 * a feature. Strikes uses up one count atomically per failing read and counts the failures.
 */
#include "camsim/ReadFaults.h"

#include <algorithm>

namespace {

bool Lists(const std::vector<int>& codes, int feature)
{
    // A -1 anywhere in the list fails every feature.
    return std::find(codes.begin(), codes.end(), feature) != codes.end() ||
           std::find(codes.begin(), codes.end(), -1) != codes.end();
}

}  // namespace

ReadFaults::~ReadFaults()
{
    if (m_record)
        UnmapViewOfFile(m_record);
    if (m_mapping)
        CloseHandle(m_mapping);
}

void ReadFaults::Open()
{
    if (m_record)
        return;
    char name[64];
    CamSimReadFaultName(GetCurrentProcessId(), name, sizeof(name));
    // A named mapping that already exists is opened rather than created, so users in the process
    // share one record. A new one starts zero-filled, so remaining is 0 and nothing fails.
    m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CamSimReadFaultRecord),
                                   name);
    if (m_mapping)
        m_record = static_cast<CamSimReadFaultRecord*>(
            MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CamSimReadFaultRecord)));
}

void ReadFaults::Clear()
{
    if (m_record)
        InterlockedExchange(&m_record->remaining, 0);
}

bool ReadFaults::Strikes(const SimCameraConfig& camera, int feature, CamSimReadKind kind)
{
    if (Lists(kind == CAMSIM_READ_AUTO ? camera.autoReadFails : camera.readFails, feature))
        return true;
    if (!m_record)
        return false;
    for (;;) {
        const LONG remaining = m_record->remaining;
        if (remaining == 0 || !(m_record->kinds & kind) || (m_record->feature != -1 && m_record->feature != feature))
            return false;
        // A negative count is never decremented, so it fails matching reads indefinitely; 2 goes
        // to 1, then 0, then stops.
        const LONG next = remaining > 0 ? remaining - 1 : remaining;
        // Retries when another thread changed remaining between the read and the exchange, so no
        // count is used twice.
        if (InterlockedCompareExchange(&m_record->remaining, next, remaining) == remaining) {
            InterlockedIncrement(&m_record->failed);
            return true;
        }
    }
}
