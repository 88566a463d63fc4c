#pragma once
// What the output equaliser panel asks of the surface that holds it: the
// response graph, the surface's All ByPass and mode buttons, and the
// bracketed resends of a link group. The surface implements it; the panel
// holds it without owning it. User-interface thread only.

#include "platform/core/Types.h"

class IOutputPanelHost
{
public:
    // Redraws the surface's response graph with this item highlighted (band
    // 0..30, 31 the high-pass handle, 32 the low-pass handle, -1 nothing).
    virtual void RedrawGraph(int item) = 0;
    // The surface's All ByPass button (2388): its check state.
    virtual BOOL GetAllBypassCheck() const = 0;
    virtual void SetAllBypassCheck(BOOL checked) = 0;
    // The surface's hidden mode button (2306) shows graphic mode.
    virtual void SetEqModeCheck(BOOL graphic) = 0;
    // Caller holds g_csLink. Bulk edits are bracketed by SilenceAllOutputs (1
    // before, 0 after); SilenceLinkGroup switches output's link group off
    // (on set, remembering each switch) or back; ResendOutputBracketed queues
    // the output's whole block between its switch off and on.
    virtual void SilenceAllOutputs(BOOL on) = 0;
    virtual void SilenceLinkGroup(int output, BOOL on) = 0;
    virtual void ResendOutputBracketed(int output) = 0;

protected:
    ~IOutputPanelHost() = default;
};
