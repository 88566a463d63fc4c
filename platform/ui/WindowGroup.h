#pragma once
// The group a child window belongs to: its siblings from the nearest one at or
// before it with WS_GROUP up to the next one with WS_GROUP, in creation order.

#include <vector>

class CWnd;

// The other windows of wnd's group, in group order starting after wnd and
// wrapping round to the group's first; empty for a window without a parent.
std::vector<CWnd*> OthersInGroup(const CWnd* wnd);
