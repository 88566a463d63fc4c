#pragma once
// CProgramDlg: the scene manager (template 172), modal. A list of the six
// presets with their names; a name field with Store, Recall and Delete on the
// processor's preset the list marks as current (enabled only when a
// synchronised processor was there at the start); and a group of file
// commands that run the view's parameter-file commands.
//
// While it runs g_pModalOwner names it, so the progress window disables it
// during its own transfers. No key is handled by the dialog itself: Return and
// Escape only take the focus to the dialog; Up and Down in the list move the
// current preset. User-interface thread only.

#include <string>

#include "controls/ButtonRadio.h"
#include "controls/ChEnEdit.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageMap.h"
#include "res/SceneManagerTemplate.h"

class IMainViewForDialogs;

class CProgramDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::scene::kTemplate;
    static constexpr int kPresets = 6;
    static constexpr int kNameLimit = 13;

    explicit CProgramDlg(CWnd* parent = nullptr);
    ~CProgramDlg() override;

    // Not owned; set before the run.
    void SetView(IMainViewForDialogs* view) { m_pView = view; }
    // The preset (1..6) the name field and the processor buttons work on.
    int GetCurrent() const { return m_nCurrent; }

    // The name field shows the current row's name, label 1537 its number.
    void ShowCurrent();
    // Column 1 of the six rows from the stores' name fields.
    void FillNames();
    void OnButtonStore();
    void OnButtonRecall();
    void OnButtonDelete();
    void OnFileRecall();
    void OnFileStore();
    // With a synchronised processor: stores the current settings as preset 6
    // and ends the dialog with OK.
    void StoreAsPresetSixAndClose();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnDestroy() override;

private:
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnRecallMode();
    void OnStoreMode();
    // Makes preset (1..6) current, selects its row and shows it.
    void MakeCurrent(int preset);
    // A name check failed: its message; with clear, the field emptied and focused.
    void RefuseName(const char* chinese, const char* english, bool clear);
    void ReleaseModalOwner();

    CListCtrl m_list;
    CFontStatic m_lblId, m_lblNumber, m_lblName;
    CChEnEdit m_editName;
    CButton m_btnStore, m_btnRecall, m_btnDelete, m_btnFileRecall, m_btnFileStore;
    CSxGroupBox m_groupFiles;
    CButtonRadio m_radioOpenAll, m_radioOpenOne, m_radioSaveAll, m_radioSaveOne, m_radioRecallMode, m_radioStoreMode;

    IMainViewForDialogs* m_pView = nullptr;
    int m_nCurrent = 1;
    int m_nOpenChoice = 0; // as the radios were last read: 0 all presets (1540), 1 one preset (1538)
    int m_nSaveChoice = 0; // 0 all presets (1541), 1 one preset (1539)
    std::string m_strName; // the name field as the last operation read it
};
