/*
 * Defines the start-up and main-view globals with their zero or empty starting values.
 */
#include "app/AppGlobals.h"

LCID g_nSystemLCID = 0;
int g_nPanelKind = 0;
CVelmarView* g_pMainView = nullptr;
CWnd* g_pLinkWnd = nullptr;
std::array<JointPair, 10> g_JointPairs {};
