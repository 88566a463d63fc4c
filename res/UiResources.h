#pragma once
// The program's frames, menus and dialog templates as data. Registering them
// makes them available by id to CFrameWnd::LoadFrame, CMenu::LoadMenu,
// CDialog and CFormView. Call once at start-up (and in tests that load them).

namespace res
{
void RegisterUiResources();
} // namespace res
