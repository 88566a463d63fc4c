#pragma once
// Process-wide state of the link that the frame record and the builders read.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/core/Types.h"

// One HID report in either direction: byte 0 the report id (always 0), bytes
// 1..312 frame bytes, the rest zero.
constexpr std::size_t HID_REPORT_SIZE = 313;
using HidReport = std::array<BYTE, HID_REPORT_SIZE>;

// The process's output and input report (written and read by the USB worker).
extern HidReport g_abOutReport;
extern HidReport g_abInReport;

// Link type: how the record answers its sending questions.
constexpr int LINK_USB = 0;
constexpr int LINK_NETWORK = 1;
constexpr int LINK_SERIAL = 2;
extern std::atomic<int> g_nLinkType; // LINK_USB at start

// Device id that every host frame carries in its byte 5; 1 at start.
extern std::atomic<int> g_nDeviceId;

// Set by the link choice when the chosen link type is the one already in use,
// so that a firmware update reuses the running link instead of searching.
extern std::atomic<int> g_bReuseRunningLink;

// The device numbers the device-number dialog offers: 250 entries holding
// 1 to 250 from the start of the process; a zero entry offers nothing.
// User-interface thread.
constexpr WORD kDeviceIdCount = 250;
extern std::array<WORD, kDeviceIdCount> g_awDeviceIds;

class CSendData;

// The USB device is open; the transfer loops and the engine's HID feed run only
// while it is set. Written by the user-interface thread, polled by the worker.
extern std::atomic<int> g_bHidOpen;
// Set by the command engine when a data reply carries no payload; the worker
// then stops sending until the next link start clears it.
extern std::atomic<int> g_bFirmwareOutdated;
// Set by the command engine when the last main-firmware step is accepted.
extern std::atomic<int> g_bUpgradeDone;
// A batch is being transferred; cleared when it ends and when the USB link closes.
extern std::atomic<int> g_bBatchBusy;
// A firmware update runs: a starting link signals the worker's update event.
extern std::atomic<int> g_bUpgrading;
// The last firmware-update item written (UPG_*); a removal notice during
// UPG_MVA_START or UPG_ENTER_LOADER (the processor restarts) is ignored.
extern std::atomic<int> g_nLastUpgradeItem;
// Clock time (clk::Now ticks, g_liPerfFreq per second) at which the current
// transaction began; written by the worker, read by any thread.
extern std::atomic<std::int64_t> g_liLinkStart;
// A main-firmware (".mva") file is loaded for the update.
extern std::atomic<int> g_bMainFirmwareLoaded;
// The record the serial transport is sending; the engine forgets it when the
// processor accepts the head. Not owned.
extern std::atomic<CSendData*> g_pSerialRecord;

// Bytes of g_abLinkState (SharedGlobals.h) that the receiver sets.
constexpr std::size_t LINK_STATE_COMPLETE = 1;
constexpr std::size_t LINK_STATE_FRAME_ERROR = 5;
