#pragma once
// What one print job knows of itself: its print dialog, the pages there are,
// the page being printed and the rectangle it is drawn in.

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/ui/CommonDialogs.h"

class CPrintInfo
{
public:
    CPrintInfo()
        : m_pPD(std::make_unique<CPrintDialog>(FALSE))
    {
    }
    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<int>(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<int>(page); }
    UINT GetMinPage() const { return static_cast<UINT>(m_pPD->m_pd.nMinPage); }
    UINT GetMaxPage() const { return static_cast<UINT>(m_pPD->m_pd.nMaxPage); }
    UINT GetFromPage() const { return static_cast<UINT>(m_pPD->m_pd.nFromPage); }
    UINT GetToPage() const { return static_cast<UINT>(m_pPD->m_pd.nToPage); }

    std::unique_ptr<CPrintDialog> m_pPD;
    bool m_bPreview = false;
    // Cleared to stop the job: before the document starts, or before a page.
    bool m_bContinuePrinting = true;
    UINT m_nCurPage = 1;
    CRect m_rectDraw;
};
