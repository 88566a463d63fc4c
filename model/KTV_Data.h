#pragma once
// CKTV_Data: the processor's whole parameter set as objects: the effect, the
// microphone route, the music route and the route of the ten outputs. It
// moves the set between the objects and the live image, keeps the
// process-wide link groups, and turns the next pending group into a frame
// for the link worker.
//
// Threads: construction, SetPlotArea, ClearAllModified, LoadFromImage,
// StoreToImage and Serialize run on the user-interface thread;
// LoadFromImage and StoreToImage hold g_csLink for the whole image.
// SendNextDirty runs on the link worker under g_csLink. Setters of the
// channels run without the lock and only store values and stamps.

#include <array>
#include <atomic>
#include <memory>

#include "image/DeviceImage.h"
#include "model/Effect_Data.h"
#include "model/KTV_MicRoute.h"
#include "model/KTV_MusicRoute.h"
#include "model/KTV_OutRoute.h"
#include "protocol/SendData.h"

class CArchive;

// The ten outputs of the current parameter set in channel order; set by
// CKTV_Data::InitLinkGroups, null while no parameter set exists.
extern OutputArray g_pOutputs;

// One-shot requests for a write of system item 144 (general settings, the
// master level) or 146 (auxiliary levels) from g_SystemBlock; SendNextDirty
// clears a request when it builds its frame. Set them only through
// RequestSystem144 / RequestSystem146.
extern std::atomic<int> g_bReqSystem144;
extern std::atomic<int> g_bReqSystem146;
// Sets the request while a processor is synchronised (g_bLinkSynced) and
// returns TRUE; otherwise sets nothing and returns FALSE, so local values are
// never written over the processor's settings before they have been read.
// Any thread.
BOOL RequestSystem144();
BOOL RequestSystem146();
// Clears both requests; the link calls it when a link starts (and
// ClearAllModified does). Any thread.
void ClearSystemRequests();

class CKTV_Data
{
public:
    // Builds the effect and the three routes, then InitLinkGroups.
    CKTV_Data();
    // Clears the entries of g_pOutputs that point at this set's outputs.
    virtual ~CKTV_Data();
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    // Under g_csLink: every output its own link group (g_nLinkGroup entry i
    // := i) and g_pOutputs entry i := output i.
    void InitLinkGroups();

    CEffect_Data* GetEffect() { return &m_effect; }
    // Element n of a route (from 0; the routes hold 1, 1 and 10); null outside.
    CMIC_InData* GetMicInput(int n) { return m_micRoute.GetAt(n); }
    CMusic_InData* GetMusicInput(int n) { return m_musicRoute.GetAt(n); }
    CKTV_OutData* GetOutput(int n) { return m_outRoute.GetAt(n); }
    CKTV_MicRoute& GetMicRoute() { return m_micRoute; }
    CKTV_MusicRoute& GetMusicRoute() { return m_musicRoute; }
    CKTV_OutRoute& GetOutRoute() { return m_outRoute; }

    // The graph rectangle to the effect, the microphone, the music input and
    // the ten outputs, in this order; each computes its curve points.
    void SetPlotArea(int left, int top, int right, int bottom);

    // Every stamp of the model := 0 (the effect's, both inputs', every
    // output's with its equaliser entries), and ClearSystemRequests. The
    // argument is not used. Called whenever a link starts, is taken or closes.
    void ClearAllModified(int unused = 0);

    // Loads the model from an image, holding g_csLink throughout. The effect
    // is loaded only for source 0 or 6. For outputs 0 to 5 the image itself is
    // clamped: a high-pass frequency (signed 16-bit) above 20000 becomes
    // 20000, a low-pass frequency below 20 becomes 20. Every output's
    // crossover frequencies reach its filters within 20..20000 Hz. No stamp is
    // set; curves are not recomputed. Nothing for a null image.
    void LoadFromImage(PresetImage* image, int source);
    // Writes the whole model into g_DeviceImage (effect, microphone, music,
    // outputs 0..9 with FillRecord), building no frame; holds g_csLink.
    void StoreToImage();

    // The frame of the next pending group, whose stamp is cleared before the
    // frame is built; at most one group per call, in this order: request 144,
    // request 146, the music input's level group then threshold, then outputs
    // 0..9, each: name, gain group, crossover, levels A, levels B, limiter,
    // the first pending band. With nothing pending, the status poll. The
    // microphone and the effect are never scanned. Never null. Link worker,
    // under g_csLink (taken here too).
    std::unique_ptr<CSendData> SendNextDirty();
    // What a link's idle step sends: while no processor is synchronised
    // (g_bLinkSynced clear) only the status poll, pending groups and requests
    // left as they are; otherwise SendNextDirty. Never null. Link threads,
    // under g_csLink.
    std::unique_ptr<CSendData> NextIdleFrame();

    // The model's own archive form (no file uses it): the effect, the
    // microphone route, the music route and the output route, in this order.
    void Serialize(CArchive& ar);

private:
    std::unique_ptr<CSendData> NextMusicFrame();

    CEffect_Data m_effect;
    CKTV_MicRoute m_micRoute;
    CKTV_MusicRoute m_musicRoute;
    CKTV_OutRoute m_outRoute;
};
