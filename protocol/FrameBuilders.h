#pragma once
// The host frame builders: each turns a slice of the device image into a new
// frame, built in its own buffer, and wraps it in a CSendData that belongs to
// the caller until it queues it.
//
// Calling thread: any thread that holds g_csLink (the builders take it too, so
// a caller without it is still consistent); they read and write g_DeviceImage,
// the preset stores, the effect library, g_SystemBlock and g_LimiterSystem.
// Every builder answers null, building nothing, when an argument addresses no
// record: a block, channel, item, source or system item outside the ranges
// given below. No frame is longer than 312 bytes.

#include <memory>

#include "protocol/DeviceFrame.h"
#include "protocol/SendData.h"

// A 24-byte write of one 8-byte item of the live image: block BLOCK_MIC
// (channel 0, items 0..13), BLOCK_MUSIC (channel 2, items 0..13), BLOCK_OUTPUT
// (channels 0..9, items 0..36) or BLOCK_EFFECT (channel 0..255, not used; items 0..18).
// Output items 0..30, 32 and 33 carry the output's link flag, every other
// frame 0. BLOCK_POLL yields the status poll instead (channel and item unused).
std::unique_ptr<CSendData> BuildParamFrame(int block, int channel, int item);

// A write of a whole record, sent with `source` (0..40): blocks BLOCK_MIC,
// BLOCK_MUSIC (112 bytes), BLOCK_OUTPUT (its first 296 bytes) and BLOCK_EFFECT
// (its first 96 bytes). The bytes come from the live image when fromLive is
// nonzero (the live music on/off byte is set to 1 first when the block is
// BLOCK_MUSIC and source is nonzero); else from preset store `source` (1..20)
// when fromStore is nonzero or the block is not the effect; else, for the
// effect, from library entry source - 21 (source 21..40).
std::unique_ptr<CSendData> BuildBlockFrame(int source, int block, int channel, int fromLive, int fromStore);

// A 24-byte read request of a whole record (blocks 1, 2, 3, 10; channels as
// for BuildParamFrame; source 0..40). The item is 0 when toLive is nonzero
// and source is not 0 (the reply goes to the live image), else ITEM_TO_STORE.
// flag does not change the frame.
std::unique_ptr<CSendData> BuildRequestFrame(int source, int block, int channel, int toLive, int flag);

// A read of system item `item` (0..255) with `source` (0..255): 24 bytes with
// eight zero payload bytes; for SYS_DEVICE_ID 17 bytes whose device-id byte and
// single payload byte are newId (0..255).
std::unique_ptr<CSendData> BuildSystemRequestFrame(int item, int source, int newId);

// A write of one system item: SYS_SETUP (24 bytes), SYS_PRESET_NAME (32 bytes,
// the name of preset store `source` 1..20, or of the live image for 0),
// SYS_FACTORY_RESET (23), SYS_GENERAL (24), SYS_OUTPUT_ROLES (28) or
// SYS_AUX_LEVELS (24); source 0..255 is carried as given.
std::unique_ptr<CSendData> BuildSystemFrame(int item, int source);
